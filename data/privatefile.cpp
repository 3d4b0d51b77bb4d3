/*
 * Implements owner-only protection twice, chosen at compile time. On Windows it reads the user SID
 * from the process token, then writes a protected access list or scans the existing one for other
 * readers. Elsewhere it uses Qt's permission bits. The functions keep no state between calls, and
 * each one resolves the path afresh.
 */
#include "data/privatefile.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#ifdef _WIN32
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>
#include <memory>
#endif

#ifdef _WIN32
namespace {

// The Windows calls take UTF-16 paths with backslashes.
std::wstring Wide(const QString& path) { return QDir::toNativeSeparators(path).toStdWString(); }

// The SID of the user the process runs as, in a buffer of its own.
std::unique_ptr<char[]> UserSid()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return nullptr;
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::unique_ptr<char[]> buffer(size ? new char[size] : nullptr);
    const bool ok = buffer && GetTokenInformation(token, TokenUser, buffer.get(), size, &size);
    CloseHandle(token);
    return ok ? std::move(buffer) : nullptr;
}

// The SID lives inside the buffer that UserSid returned, so it is valid only while that buffer is.
PSID SidOf(const std::unique_ptr<char[]>& tokenUser) { return reinterpret_cast<TOKEN_USER*>(tokenUser.get())->User.Sid; }

bool IsWellKnown(PSID sid, WELL_KNOWN_SID_TYPE type)
{
    return IsWellKnownSid(sid, type) != FALSE;
}

} // namespace

bool RestrictToOwner(const QString& path)
{
    const auto user = UserSid();
    if (!user) return false;
    LPWSTR sidText = nullptr;
    if (!ConvertSidToStringSidW(SidOf(user), &sidText)) return false;
    // P: the list is protected, nothing inherited from the folder; FA: full access, for the user alone
    // (OICI: and for what a folder will hold).
    const std::wstring inherit = QFileInfo(path).isDir() ? L"OICI" : L"";
    // For a file this gives D:P(A;;FA;;;<user SID>); for a folder, D:P(A;OICI;FA;;;<user SID>).
    const std::wstring sddl = L"D:P(A;" + inherit + L";FA;;;" + std::wstring(sidText) + L")";
    LocalFree(sidText);
    PSECURITY_DESCRIPTOR sd = nullptr;
    // The system allocates the descriptor for this string; it is freed with LocalFree once the
    // list has been applied.
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &sd, nullptr)) return false;
    BOOL present = FALSE, defaulted = FALSE;
    PACL dacl = nullptr;
    bool ok = GetSecurityDescriptorDacl(sd, &present, &dacl, &defaulted) && present;
    std::wstring name = Wide(path);
    // Only the descriptor's DACL is applied; the PROTECTED flag stops the parent folder's entries
    // from being inherited again.
    ok = ok && SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT,
                                     DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr,
                                     nullptr, dacl, nullptr) == ERROR_SUCCESS;
    LocalFree(sd);
    return ok;
}

// Walks the DACL and answers true at the first allow entry granting a read right to any SID other
// than the user, the local system, the administrators or creator owner. Deny entries and entries
// that only pass to children are skipped.
bool ReadableByOthers(const QString& path)
{
    const auto user = UserSid();
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR sd = nullptr;
    std::wstring name = Wide(path);
    if (!user || GetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                       &dacl, nullptr, &sd) != ERROR_SUCCESS)
        return false;  // nothing to say about a file that cannot be read
    bool others = dacl == nullptr;  // no list at all: everyone may
    // An entry counts when its mask holds any one of these bits.
    const ACCESS_MASK read = FILE_READ_DATA | GENERIC_READ | GENERIC_ALL;
    for (DWORD i = 0; dacl && !others && i < dacl->AceCount; ++i) {
        void* ace = nullptr;
        if (!GetAce(dacl, i, &ace)) continue;
        const auto* header = static_cast<ACE_HEADER*>(ace);
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE)) continue;
        const auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
        // The entry's SID is stored inline, starting at SidStart.
        PSID sid = const_cast<DWORD*>(&allowed->SidStart);
        if (!(allowed->Mask & read) || EqualSid(sid, SidOf(user)) || IsWellKnown(sid, WinLocalSystemSid) ||
            IsWellKnown(sid, WinBuiltinAdministratorsSid) || IsWellKnown(sid, WinCreatorOwnerSid))
            continue;
        others = true;
    }
    // The list that dacl points into belongs to sd, so sd is freed only after the loop.
    LocalFree(sd);
    return others;
}

QString RestrictToOwnerCommand(const QString& path)
{
    // %USERNAME% is left for the shell to expand when the user runs it; /inheritance:r drops
    // inherited entries, and /grant:r replaces the user's grants with full access.
    return QStringLiteral("icacls \"%1\" /inheritance:r /grant:r \"%USERNAME%:F\"").arg(QDir::toNativeSeparators(path));
}

#else

bool RestrictToOwner(const QString& path)
{
    // Folders keep the execute bit so their owner can still enter them; files get read and write
    // only, the 600 of the command below.
    const QFileDevice::Permissions owner = QFileInfo(path).isDir()
        ? QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
        : QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    return QFile::setPermissions(path, owner);
}

bool ReadableByOthers(const QString& path)
{
    // True when the group or others read bit is set; write or execute bits alone do not count.
    return QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

QString RestrictToOwnerCommand(const QString& path) { return QStringLiteral("chmod 600 ") + path; }

#endif
