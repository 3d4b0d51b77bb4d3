#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>
#ifdef _WIN32
#include <windows.h>
#endif

// The test machine's own tools that some tests read their results with (poppler's pdftotext,
// unzip). The Windows test programs run under Wine on the Linux machine and reach its Linux tools
// (RETAGUARDA_TEST_TOOLS names their folder): those want Linux paths, which Wine's
// wine_get_unix_file_name gives for a Windows one. On Windows itself there is no such function and
// the tools (on the PATH) take Windows paths.
namespace testtools {

inline QString FileArgument(const QString& path)
{
#ifdef _WIN32
    using ToUnix = char*(CDECL*)(LPCWSTR);
    static const auto toUnix =
        reinterpret_cast<ToUnix>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!toUnix) return path;
    const std::wstring native = QString(path).replace(QLatin1Char('/'), QLatin1Char('\\')).toStdWString();
    char* caminho = toUnix(native.c_str());
    if (!caminho) return path;
    const QString out = QString::fromUtf8(caminho);
    HeapFree(GetProcessHeap(), 0, caminho);
    return out;
#else
    return path;
#endif
}

// Runs a tool with its arguments (file names already given through FileArgument) and returns what
// it printed, or nothing when it failed.
inline QByteArray Run(const QString& tool, const QStringList& args, bool* ok = nullptr)
{
    const QString folder = qEnvironmentVariable("RETAGUARDA_TEST_TOOLS");
    QProcess p;
    p.start(folder.isEmpty() ? tool : folder + QLatin1Char('/') + tool, args);
    const bool done = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (ok) *ok = done;
    return done ? p.readAllStandardOutput() : QByteArray();
}

} // namespace testtools
