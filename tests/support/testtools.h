#pragma once
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#ifdef _WIN32
#include <windows.h>
#endif

// The test machine's own tools that some tests read their results with (poppler's pdftotext,
// unzip). The Windows test programs run under Wine on the Linux machine and reach its Linux tools
// (RETAGUARDA_TEST_TOOLS names their folder): those want Linux paths, which Wine's
// wine_get_unix_file_name gives for a Windows one. On Windows itself there is no such function and
// the tools (on the PATH) take Windows paths.
namespace testtools {

#ifdef _WIN32
using ToUnix = char*(CDECL*)(LPCWSTR);
// Wine's own function, missing on Windows itself.
inline ToUnix WineToUnix()
{
    static const auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    return toUnix;
}
#endif

inline QString FileArgument(const QString& path)
{
#ifdef _WIN32
    const ToUnix toUnix = WineToUnix();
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

#ifdef _WIN32
// One argument of a Windows command line, quoted as the C runtime reads it back.
inline std::wstring QuotedArgument(const QString& arg)
{
    std::wstring out = L"\"";
    int barras = 0;
    for (const QChar c : arg) {
        if (c == QLatin1Char('\\')) { ++barras; continue; }
        out.append(c == QLatin1Char('"') ? barras * 2 + 1 : barras, L'\\');
        barras = 0;
        out.push_back(wchar_t(c.unicode()));
    }
    out.append(barras * 2, L'\\');
    return out + L"\"";
}

// Under Wine a Linux tool is started but cannot be waited for (no process handle comes back), so it
// runs through the Linux shell, which writes the tool's exit code into a file of its own when done.
inline bool RunUnderWine(const QString& program, const QStringList& args, const QString& outFile)
{
    const auto quoted = [](QString a) { return QLatin1Char('\'') + a.replace(QLatin1Char('\''), QLatin1String("'\\''")) + QLatin1Char('\''); };
    const QString rcFile = outFile + QStringLiteral(".rc");
    QString script = quoted(FileArgument(program));
    for (const QString& a : args) script += QLatin1Char(' ') + quoted(a);
    script += QStringLiteral(" > ") + quoted(FileArgument(outFile)) + QStringLiteral("; echo $? > ") +
              quoted(FileArgument(rcFile) + QStringLiteral(".tmp")) + QStringLiteral(" && mv ") +
              quoted(FileArgument(rcFile) + QStringLiteral(".tmp")) + QLatin1Char(' ') + quoted(FileArgument(rcFile));
    std::wstring line = L"Z:\\bin\\sh -c " + QuotedArgument(script);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
    if (pi.hThread) CloseHandle(pi.hThread);
    if (pi.hProcess) CloseHandle(pi.hProcess);
    QFile rc(rcFile);
    for (int i = 0; i < 1200 && !rc.exists(); ++i) Sleep(50);
    return rc.open(QIODevice::ReadOnly) && rc.readAll().trimmed() == "0";
}

#endif

// Starts the tool with its standard output on the file and waits for it.
inline bool RunInto(const QString& program, const QStringList& args, const QString& outFile)
{
#ifdef _WIN32
    if (WineToUnix()) return RunUnderWine(program, args, outFile);
#endif
    QProcess p;
    p.setStandardOutputFile(outFile);
    p.start(program, args);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Runs a tool with its arguments (file names already given through FileArgument) and returns what
// it printed, or nothing when it failed. What it prints goes through a file: a Linux tool started by
// a program under Wine writes nothing into a Windows pipe, but does into a file.
inline QByteArray Run(const QString& tool, const QStringList& args, bool* ok = nullptr)
{
    const QString folder = qEnvironmentVariable("RETAGUARDA_TEST_TOOLS");
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("saida"));
    const bool done = dir.isValid() && RunInto(folder.isEmpty() ? tool : folder + QLatin1Char('/') + tool, args, out);
    if (ok) *ok = done;
    QFile f(out);
    return done && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace testtools
