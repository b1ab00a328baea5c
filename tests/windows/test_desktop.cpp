// What the program meets on a Windows desktop, on the real windows platform: the link file's
// name, saves that another program's open file refuses, the clipboard as other programs read
// it, the fonts that the windows ask for, and the windows' frames in the Windows style.
//
// Some cases need a second program: the test program started again with one hidden
// (DISABLED_) test selected, which reads or holds the clipboard with the Win32 functions.

#include "support/window_fixture.h"

#include "model/cp1251.h"
#include "model/link_template.h"
#include "render/fonts.h"
#include "storage/profile_file.h"
#include "ui/clipboard.h"
#include "ui/frm_corps.h"
#include "ui/frm_rewards.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>

#include <windows.h>

#include <cstdio>
#include <optional>
#include <iostream>
#include <string>

namespace {

// ---- The link file's name -----------------------------------------------------------------

TEST(WindowsLinkFile, IsNamedAfterTheExecutable)
{
    struct Case {
        const char *exe;
        const char *expected;
    } cases[] = {
        {"C:\\Games\\Sowtally\\sowtally.exe", "sowtally.cfg"},
        {"C:\\Games\\Sowtally\\SOWTALLY.EXE", "SOWTALLY.cfg"},
        {"\\\\server\\share\\Sow Tally 2.exe", "Sow Tally 2.cfg"},
        {"D:/portable/sowtally.exe", "sowtally.cfg"},
        {"D:\\dotted.folder\\calc.com", "calc.cfg"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LinkFileName(QString::fromLatin1(c.exe)), QString::fromLatin1(c.expected)) << c.exe;

    // The running program as Windows names it.
    wchar_t module[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, module, MAX_PATH);
    ASSERT_GT(length, 4u);
    const QString exe = QString::fromWCharArray(module, static_cast<int>(length));
    ASSERT_TRUE(exe.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) << exe.toStdString();
    const QString base = exe.mid(exe.lastIndexOf(QLatin1Char('\\')) + 1);
    EXPECT_EQ(LinkFileName(QCoreApplication::applicationFilePath()), base.chopped(4) + QLatin1String(".cfg"));
}

// ---- Saves refused by another program's open file ------------------------------------------

const std::string CorpsFile = "[Rose]\r\nLevel=5\r\nCost=300\r\nReward1=Iron\r\nReward2=Silk\r\nRewardType=0\r\n";
const std::string RewardsFile = "[Iron]\r\nIcon=iron\r\nCost=1000\r\n[Silk]\r\nIcon=silk\r\nCost=500\r\n";

// A file opened the way an editor or a backup program may hold it: no sharing at all.
class THeldFile {
public:
    explicit THeldFile(const QString &path)
        : FHandle(CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()),
                              GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    ~THeldFile()
    {
        if (Held())
            CloseHandle(FHandle);
    }
    THeldFile(const THeldFile &) = delete;
    THeldFile &operator=(const THeldFile &) = delete;
    bool Held() const { return FHandle != INVALID_HANDLE_VALUE; }

private:
    HANDLE FHandle;
};

class WindowsSave : public TUiFixture {
protected:
    void SetUp() override
    {
        TUiFixture::SetUp();
        WriteCatalogue(CorpsFile, RewardsFile);
    }
};

// What stops the save: another program's handle without sharing, or the file's read-only
// attribute.
enum class TRefusal { Held, ReadOnly };

TEST_F(WindowsSave, ARefusedFileShowsTheErrorWithBackslashesAndLosesNothing)
{
    struct Case {
        const char *held;
        TRefusal how;
        bool rewardsWritten; // rewards.cfg is saved first
    } cases[] = {{"corps.cfg", TRefusal::Held, true},
                 {"rewards.cfg", TRefusal::Held, false},
                 {"corps.cfg", TRefusal::ReadOnly, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.held) + (c.how == TRefusal::Held ? " held" : " read-only"));
        WriteCatalogue(CorpsFile, RewardsFile);
        Errors.clear();
        Open();
        Catalogue.CorpsData[0].Cost = 450;
        Catalogue.RewardData[0].Cost = 1200;
        const TCatalogue edited = Catalogue;
        const QStringList before = QDir(Folder()).entryList(QDir::Files);

        const QString refused = QDir::toNativeSeparators(PathOf(QString::fromLatin1(c.held)));
        const auto *wide = reinterpret_cast<const wchar_t *>(refused.utf16());
        std::optional<THeldFile> held;
        if (c.how == TRefusal::Held) {
            held.emplace(refused);
            ASSERT_TRUE(held->Held());
        } else {
            ASSERT_TRUE(SetFileAttributesW(wide, FILE_ATTRIBUTE_READONLY));
        }
        Choose(Window->mSave);

        const QString native = QDir::toNativeSeparators(QDir(Folder()).absoluteFilePath(QString::fromLatin1(c.held)));
        ASSERT_EQ(Errors, std::vector<QString>{QStringLiteral("Unable to write to ") + native});
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^Unable to write to [A-Za-z]:\\\\[^/]+$")).match(Errors[0]).hasMatch())
            << Errors[0].toStdString();
        EXPECT_EQ(Catalogue, edited);
        EXPECT_FALSE(Window->Gauge->isVisible());
        held.reset();
        SetFileAttributesW(wide, FILE_ATTRIBUTE_NORMAL);

        EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), before) << "a temporary file stayed";
        EXPECT_EQ(ReadFile(QStringLiteral("corps.cfg")).toStdString(), CorpsFile);
        EXPECT_EQ(ReadFile(QStringLiteral("rewards.cfg")).toStdString() != RewardsFile, c.rewardsWritten);

        // Once the other program lets go, the same save goes through.
        Choose(Window->mSave);
        EXPECT_EQ(Errors.size(), 1u);
        TCatalogue reread;
        TNoProgress none;
        LoadCatalogue(reread, Folder(), none);
        EXPECT_EQ(reread, edited);
        Window.reset();
        Catalogue = TCatalogue();
    }
}

// rewards.cfg held without sharing while the program starts (a backup or a virus scan), let go
// afterwards. What the user sees: the crops without their rewards, and no box. Save with a crop
// added saves the crop file and leaves rewards.cfg as it was, without a word; with a reward
// added too, Save still saves the crop file and then says that rewards.cfg could not be read
// when the catalogue was loaded. Load reads both files.
TEST_F(WindowsSave, AFileHeldAtStartUpIsKeptAndTheOtherFileIsSaved)
{
    std::optional<THeldFile> held(std::in_place, PathOf(QStringLiteral("rewards.cfg")));
    ASSERT_TRUE(held->Held());
    TfrmMain &w = Open();
    EXPECT_TRUE(Errors.empty());
    EXPECT_EQ(w.CorpsList->count(), 1);
    EXPECT_TRUE(Catalogue.RewardData.empty());
    held.reset();

    Catalogue.AppendCorps("Beet");
    Choose(w.mSave);
    EXPECT_TRUE(Errors.empty());
    EXPECT_EQ(TProfileFile(PathOf(QStringLiteral("corps.cfg"))).ListSections(), (std::vector<std::string>{"Rose", "Beet"}));
    EXPECT_EQ(ReadFile(QStringLiteral("rewards.cfg")).toStdString(), RewardsFile);

    Catalogue.AppendReward("Tin");
    Catalogue.AppendCorps("Kale");
    Choose(w.mSave);
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_TRUE(Errors[0].startsWith(QStringLiteral("Файл ") +
                                     QDir::toNativeSeparators(PathOf(QStringLiteral("rewards.cfg"))) +
                                     QStringLiteral(" не удалось прочитать при загрузке каталога")))
        << Errors[0].toStdString();
    EXPECT_EQ(ReadFile(QStringLiteral("rewards.cfg")).toStdString(), RewardsFile);
    EXPECT_EQ(TProfileFile(PathOf(QStringLiteral("corps.cfg"))).ListSections().back(), "Kale");

    Choose(w.mLoad);
    EXPECT_EQ(Catalogue.RewardData.size(), 2u);
    EXPECT_EQ(Catalogue.CorpsData.size(), 3u);
}

// ---- The clipboard as other programs read it ----------------------------------------------

constexpr char RoleVariable[] = "SOWTALLY_CLIPBOARD_ROLE";

std::string Hex(const void *data, std::size_t size)
{
    std::string hex;
    char digits[3];
    for (std::size_t i = 0; i < size; ++i) {
        std::snprintf(digits, sizeof digits, "%02x", static_cast<const unsigned char *>(data)[i]);
        hex += digits;
    }
    return hex;
}

bool OpenClipboardPatiently()
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (OpenClipboard(nullptr))
            return true;
        Sleep(20);
    }
    return false;
}

// Another program: prints the clipboard's Unicode and 8-bit texts as hexadecimal bytes.
TEST(Clipboard, DISABLED_Reader)
{
    if (qEnvironmentVariable(RoleVariable) != QLatin1String("reader"))
        GTEST_SKIP() << "run by the clipboard tests";
    ASSERT_TRUE(OpenClipboardPatiently());
    for (const auto &[format, name] : {std::pair{CF_UNICODETEXT, "unicode"}, std::pair{CF_TEXT, "text"}}) {
        std::string hex = "-";
        if (HANDLE data = GetClipboardData(format)) {
            const void *p = GlobalLock(data);
            const std::size_t size = format == CF_TEXT ? std::strlen(static_cast<const char *>(p))
                                                       : 2 * std::wcslen(static_cast<const wchar_t *>(p));
            hex = Hex(p, size);
            GlobalUnlock(data);
        }
        std::cout << name << "=" << hex << std::endl;
    }
    CloseClipboard();
}

// Another program: holds the clipboard open until its input closes.
TEST(Clipboard, DISABLED_Holder)
{
    if (qEnvironmentVariable(RoleVariable) != QLatin1String("holder"))
        GTEST_SKIP() << "run by the clipboard tests";
    ASSERT_TRUE(OpenClipboardPatiently());
    std::cout << "held" << std::endl;
    std::string line;
    std::getline(std::cin, line);
    CloseClipboard();
}

// Starts this program again as the other program; the events of this one are processed
// meanwhile, since the clipboard asks its owner for the data when another program reads it.
class TOtherProgram {
public:
    explicit TOtherProgram(const char *role)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(RoleVariable), QString::fromLatin1(role));
        FProcess.setProcessEnvironment(env);
        FProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QString test = QStringLiteral("Clipboard.DISABLED_%1").arg(QString::fromLatin1(role).replace(0, 1, QChar::fromLatin1(role[0]).toUpper()));
        FProcess.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + test});
    }
    // Waits, processing events, until the program printed `line` or ended; false on time-out.
    bool WaitFor(const QString &line, int ms = 30000)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            FProcess.waitForReadyRead(10);
            FOutput += QString::fromLatin1(FProcess.readAllStandardOutput());
            if (!line.isEmpty() && FOutput.contains(line))
                return true;
            if (FProcess.state() == QProcess::NotRunning) {
                FOutput += QString::fromLatin1(FProcess.readAllStandardOutput());
                return line.isEmpty() || FOutput.contains(line);
            }
        }
        return false;
    }
    void CloseInput() { FProcess.closeWriteChannel(); }
    // The value of a "name=value" line of its output.
    QString Value(const QString &name) const
    {
        for (const QString &l : FOutput.split(QLatin1Char('\n')))
            if (l.startsWith(name + QLatin1Char('=')))
                return l.mid(name.size() + 1).trimmed();
        return QStringLiteral("(no line %1)").arg(name);
    }
    QString Output() const { return FOutput; }

private:
    QProcess FProcess;
    QString FOutput;
};

struct TClipboardSeen {
    std::string Unicode; // UTF-16LE, hexadecimal
    std::string Text;    // CF_TEXT bytes, hexadecimal
};

TClipboardSeen ReadByAnotherProgram()
{
    TOtherProgram reader("reader");
    EXPECT_TRUE(reader.WaitFor(QString())) << reader.Output().toStdString();
    return {reader.Value(QStringLiteral("unicode")).toStdString(), reader.Value(QStringLiteral("text")).toStdString()};
}

std::string Utf16Hex(const QString &text)
{
    return Hex(text.utf16(), 2 * static_cast<std::size_t>(text.size()));
}

TEST(WindowsClipboard, AnotherProgramReadsTheTextAsUnicodeAndAsCodePage1251)
{
    ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("windows"));
    struct Case {
        const char *name;
        std::string bytes;
    } cases[] = {
        {"latin", "Selling 12 x Rose"},
        {"cyrillic and symbols", "\xCF\xF0\xEE\xE4\xE0\xEC 12 \xF8\xF2. \xAB\xD0\xEE\xE7\xE0\xBB \xB9\x35 \x88"},
        {"line break", "a\r\nb"},
    };
    TQtClipboard sink;
    for (const Case &c : cases) {
        sink.PutText(c.bytes);
        EXPECT_TRUE(QGuiApplication::clipboard()->ownsClipboard()) << c.name;
        const TClipboardSeen seen = ReadByAnotherProgram();
        EXPECT_EQ(seen.Unicode, Utf16Hex(FromCp1251(c.bytes))) << c.name;
        // CF_TEXT is in the system's ANSI code page, 1251 on the players' Russian Windows.
        if (GetACP() == 1251)
            EXPECT_EQ(seen.Text, Hex(c.bytes.data(), c.bytes.size())) << c.name;
        else
            ADD_FAILURE() << "the ANSI code page is " << GetACP() << ", not 1251: run under a Russian system locale";
    }
}

TEST(WindowsClipboard, ACopyWhileAnotherProgramHoldsTheClipboardFailsAndKeepsItsContents)
{
    TQtClipboard sink;
    sink.PutText("earlier contents");
    ASSERT_EQ(ReadByAnotherProgram().Unicode, Utf16Hex(QStringLiteral("earlier contents")));

    TOtherProgram holder("holder");
    ASSERT_TRUE(holder.WaitFor(QStringLiteral("held"))) << holder.Output().toStdString();
    try {
        sink.PutText("new text");
        ADD_FAILURE() << "the copy went through while the clipboard was held";
    } catch (const EClipboardException &e) {
        EXPECT_STREQ(e.what(), "Cannot open clipboard");
    }
    holder.CloseInput();
    EXPECT_TRUE(holder.WaitFor(QString()));
    EXPECT_EQ(ReadByAnotherProgram().Unicode, Utf16Hex(QStringLiteral("earlier contents")));
}

// ---- Fonts --------------------------------------------------------------------------------

bool UnderWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// The windows ask for Arial 8 pt and, in the crop list, Terminal 8 pt bold. Windows has Arial;
// Wine has neither face, and the stand-ins registered for them (metric-compatible Liberation
// Sans, DejaVu Sans Mono) are found among the Linux fonts it shows its programs. Terminal is a
// bitmap font on Windows: whatever it resolves to must be fixed pitch and fit the 21-pixel rows
// with Latin and Cyrillic letters.
TEST(WindowsFonts, ArialAndTerminalResolveToReadableFaces)
{
    InstallFontSubstitutes();
    const QFontInfo arial(ArialFont());
    const QFontInfo terminal(TerminalFont());
    std::cout << "Arial 8 pt -> " << arial.family().toStdString() << ", " << arial.pixelSize() << " px; "
              << "Terminal 8 pt bold -> " << terminal.family().toStdString() << ", " << terminal.pixelSize()
              << " px" << std::endl;
    if (UnderWine()) {
        EXPECT_EQ(arial.family(), QLatin1String("Liberation Sans"));
        EXPECT_EQ(terminal.family(), QLatin1String("DejaVu Sans Mono"));
    } else {
        EXPECT_EQ(arial.family(), QLatin1String("Arial"));
    }
    EXPECT_EQ(arial.pixelSize(), 11);
    EXPECT_TRUE(QFontInfo(ArialFont(true)).bold());
    EXPECT_TRUE(terminal.fixedPitch());
    EXPECT_TRUE(terminal.bold());

    const QFontMetrics rows(TerminalFont());
    EXPECT_GE(rows.height(), 10);
    EXPECT_LE(rows.height(), 21 - 2); // a row is 21 pixels high, its text one pixel in from each edge
    for (const QChar c : QStringLiteral("Wg09,.ЖЯжяЁё"))
        EXPECT_TRUE(rows.inFont(c)) << "no glyph for U+" << std::hex << static_cast<int>(c.unicode());
    EXPECT_EQ(rows.horizontalAdvance(QStringLiteral("WWWW")), rows.horizontalAdvance(QStringLiteral("iiii")));
}

// ---- The windows in the platform's own style and frames ----------------------------------

class WindowsLook : public TUiFixture {};

// The Windows style draws the menu bar a pixel taller than its size hint, and the caption and
// borders are the platform's: the client area stays the designed one, and an editor opens with
// its whole frame, caption included, centred over the main window's.
TEST_F(WindowsLook, ClientAreaKeepsItsSizeAndEditorsOpenCentredOverTheMainWindow)
{
    WriteFile(QStringLiteral("corps.cfg"), "[Rose]\r\nCost=10\r\n");
    TfrmMain &w = Open();
    EXPECT_EQ(w.centralWidget()->size(), QSize(440, 264));
    EXPECT_GT(w.frameGeometry().height(), w.geometry().height()) << "no caption";

    std::unique_ptr<QDialog> editors[] = {std::make_unique<TfrmCorps>(w.Context(), &w),
                                          std::make_unique<TfrmRewards>(w.Context(), &w)};
    for (const std::unique_ptr<QDialog> &editor : editors) {
        SCOPED_TRACE(editor->objectName().toStdString());
        editor->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
        EXPECT_EQ(editor->frameGeometry().center(), w.frameGeometry().center());
        EXPECT_GT(editor->frameGeometry().height(), editor->geometry().height()) << "no caption";
        editor->hide();
    }
    EXPECT_TRUE(Errors.empty());
}

} // namespace
