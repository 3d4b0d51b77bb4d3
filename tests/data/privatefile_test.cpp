// Files that hold a secret are their user's alone, by each system's own means: the mode bits on
// Linux, a protected access list on Windows.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "data/privatefile.h"
#ifdef _WIN32
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>
#endif

namespace {

// What a careless copy does: every user of the machine may read the file.
bool ShareWithEveryone(const QString& path)
{
#ifdef _WIN32
    PSECURITY_DESCRIPTOR sd = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:(A;;FA;;;WD)", SDDL_REVISION_1, &sd, nullptr))
        return false;
    BOOL present = FALSE, defaulted = FALSE;
    PACL dacl = nullptr;
    GetSecurityDescriptorDacl(sd, &present, &dacl, &defaulted);
    std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    const bool ok = SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                          dacl, nullptr) == ERROR_SUCCESS;
    LocalFree(sd);
    return ok;
#else
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                           QFileDevice::ReadOther);
#endif
}

bool Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

TEST(PrivateFile, ARestrictedFileIsTheUsersAloneAndStillTheirs)
{
    // a user folder with accents and spaces, as "C:\Users\João da Silva" is
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/João da Silva XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("retaguarda.ini"));
    ASSERT_TRUE(Write(file, "[database]\npassword=Senha-1\n"));
    ASSERT_TRUE(ShareWithEveryone(file));
    EXPECT_TRUE(ReadableByOthers(file));
    EXPECT_TRUE(RestrictToOwnerCommand(file).contains(QDir::toNativeSeparators(file)));

    ASSERT_TRUE(RestrictToOwner(file));
    EXPECT_FALSE(ReadableByOthers(file));
    ASSERT_TRUE(Write(file, "[database]\npassword=Senha-2\n"));  // the user still writes it
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[database]\npassword=Senha-2\n"));
}

TEST(PrivateFile, WhatARestrictedFolderHoldsIsTheUsersAlone)
{
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/João da Silva XXXXXX"));
    const QString pasta = dir.filePath(QStringLiteral("retaguarda"));
    ASSERT_TRUE(QDir().mkpath(pasta));
    ASSERT_TRUE(RestrictToOwner(pasta));
    EXPECT_FALSE(ReadableByOthers(pasta));
    const QString log = pasta + QStringLiteral("/retaguarda.log");
    ASSERT_TRUE(Write(log, "linha\n"));
    if (IsWindows()) EXPECT_FALSE(ReadableByOthers(log));  // inherited from the folder
    else EXPECT_EQ(QFile::permissions(pasta) & (QFileDevice::ReadOther | QFileDevice::ExeOther), 0);
}

} // namespace
