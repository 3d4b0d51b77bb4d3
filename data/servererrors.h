#pragma once

// The error numbers of the server and of its client library that the program tells apart, named
// once (DbError::code gives them).
namespace servererror {

// the server's
constexpr int kTooManyConnections = 1040;
constexpr int kAccessDeniedToDatabase = 1044;
constexpr int kAccessDenied = 1045;
constexpr int kUnknownCommand = 1047;  // also a Galera node cut off from the others (text "WSREP …")
constexpr int kUnknownDatabase = 1049;
constexpr int kUnknownColumn = 1054;
constexpr int kDuplicateKey = 1062;
constexpr int kNoSuchThread = 1094;
constexpr int kNotOwnerOfThread = 1095;
constexpr int kTableDenied = 1142;
constexpr int kColumnDenied = 1143;
constexpr int kNoSuchTable = 1146;
constexpr int kPacketTooLarge = 1153;  // a statement longer than max_allowed_packet
constexpr int kLockWaitTimeout = 1205;
constexpr int kDeadlock = 1213;  // on a Galera cluster also a certification conflict at COMMIT
constexpr int kNoPrivilege = 1227;
constexpr int kOptionPrevents = 1290;
constexpr int kResultTooLarge = 1301;  // a function's result longer than max_allowed_packet
constexpr int kReadOnlyTransaction = 1792;
constexpr int kReadOnlyMode = 1836;
constexpr int kDisconnectedForInactivity = 4031;  // an idle session closed before the statement

// the client library's
constexpr int kNoSocket = 2002;
constexpr int kNoServer = 2003;
constexpr int kUnknownHost = 2005;
constexpr int kServerGone = 2006;
constexpr int kConnectionLost = 2013;
constexpr int kTlsFailed = 2026;
constexpr int kConnectionLostDetail = 2055;

} // namespace servererror
