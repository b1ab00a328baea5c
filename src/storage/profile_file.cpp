#include "storage/profile_file.h"

#include "model/byte_text.h"
#include "model/integer_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <utility>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimSpaces(std::string_view text)
{
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsQuote(char c) { return c == '"' || c == '\''; }

bool HasQuotePair(std::string_view value)
{
    return value.size() >= 2 && IsQuote(value.front()) && value.front() == value.back();
}

std::string_view Unquote(std::string_view value)
{
    return HasQuotePair(value) ? value.substr(1, value.size() - 2) : value;
}

// The form in which `value` reads back unchanged.
std::string EncodeValue(std::string_view value)
{
    const bool quote = HasQuotePair(value) || (!value.empty() && (IsSpace(value.front()) || IsSpace(value.back())));
    if (!quote)
        return std::string(value);
    std::string out;
    out.reserve(value.size() + 2);
    out += '"';
    out += value;
    out += '"';
    return out;
}

bool HoldsLineBreak(std::string_view text)
{
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

void CheckOneLine(std::string_view text, const char *what)
{
    if (HoldsLineBreak(text))
        throw std::invalid_argument(std::string(what) + " holds a line break or a zero byte");
}

void CheckKeyName(std::string_view key)
{
    CheckOneLine(key, "INI key name");
    if (key.empty() || key.find('=') != std::string_view::npos || key.front() == ';' || key.front() == '[')
        throw std::invalid_argument("INI key name cannot be written: " + std::string(key));
}

std::string CutToBuffer(std::string_view text)
{
    return std::string(text.substr(0, std::min(text.size(), TProfileFile::ValueBufferSize - 1)));
}

// Collects names as the name-list buffer would hold them; refuses a name that does not fit whole.
class TNameList {
public:
    bool Add(std::string_view name)
    {
        if (FUsed + name.size() + 1 > TProfileFile::NameListBufferSize)
            return false;
        FUsed += name.size() + 1;
        FNames.emplace_back(name);
        return true;
    }
    std::vector<std::string> Take() { return std::move(FNames); }

private:
    std::size_t FUsed = 1; // the closing zero byte
    std::vector<std::string> FNames;
};

// Makes sure what was written is on the disk, where the platform can tell.
bool SyncToDisk(QFileDevice &file)
{
#ifdef Q_OS_UNIX
    return ::fsync(file.handle()) == 0;
#else
    Q_UNUSED(file);
    return true;
#endif
}

} // namespace

EIniFileException::EIniFileException(const QString &fullPath)
    : std::runtime_error(("Unable to write to " + QDir::toNativeSeparators(fullPath)).toUtf8().toStdString()),
      FFileName(fullPath)
{
}

TProfileFile::TProfileFile(const QString &path) : FFileName(QFileInfo(path).absoluteFilePath())
{
    FSections.emplace_back(); // lines before the first section
    QFile file(FFileName);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray content = file.readAll();
        FContent.assign(content.constData(), static_cast<std::size_t>(content.size()));
    }
    Parse();
}

void TProfileFile::Parse()
{
    std::string_view content = FContent;
    if (content.starts_with(kBom)) {
        FHasBom = true;
        content.remove_prefix(kBom.size());
    }
    bool eolKnown = false;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = start;
        while (end < content.size() && content[end] != '\r' && content[end] != '\n')
            ++end;
        if (end == content.size()) {
            AddLine(content.substr(start), {});
            break;
        }
        const std::size_t eolSize = (content[end] == '\r' && end + 1 < content.size() && content[end + 1] == '\n') ? 2 : 1;
        const std::string_view eol = content.substr(end, eolSize);
        if (!eolKnown) {
            FEol = eol;
            eolKnown = true;
        }
        AddLine(content.substr(start, end - start), eol);
        start = end + eolSize;
    }
    FSectionsRead = FSections.size() - 1;
}

void TProfileFile::AddLine(std::string_view text, std::string_view eol)
{
    TLine line;
    line.Text = text;
    line.Eol = eol;
    const std::string_view t = TrimSpaces(text);
    if (!t.empty() && t.front() == '[') {
        std::string_view name = t.substr(1);
        if (t.size() >= 2 && t.back() == ']')
            name.remove_suffix(1);
        else if (const auto close = name.find(']'); close != std::string_view::npos)
            name = name.substr(0, close);
        AddSection(TrimSpaces(name), line);
        return;
    }
    TSection &section = FSections.back();
    const bool inSection = FSections.size() > 1;
    if (inSection && !t.empty() && t.front() != ';') {
        if (const auto eq = t.find('='); eq != std::string_view::npos) {
            line.Key = TrimSpaces(t.substr(0, eq));
            line.Value = Unquote(TrimSpaces(t.substr(eq + 1)));
            line.IsKey = !line.Key.empty();
        }
    }
    section.Lines.push_back(line);
    if (line.IsKey)
        section.LastKey = std::prev(section.Lines.end());
}

std::size_t TProfileFile::AddSection(std::string_view name, TLine header)
{
    FLastFound = nullptr;
    const std::size_t index = FSections.size();
    TSection &added = FSections.emplace_back();
    added.Name = name;
    added.Lines.push_back(header);
    added.LastKey = added.Lines.begin();
    const auto [first, isFirst] = FSectionIndex.try_emplace(UpperText(name), index);
    if (!isFirst) {
        std::size_t last = first->second;
        while (FSections[last].NextTwin != 0)
            last = FSections[last].NextTwin;
        FSections[last].NextTwin = index;
    }
    return index;
}

const TProfileFile::TSection *TProfileFile::FindSection(std::string_view section) const
{
    // A load or save asks for the same section several times running.
    if (FLastFound && section == FLastAsked)
        return FLastFound;
    const TSection *result = nullptr;
    if (const auto found = FSectionIndex.find(UpperText(TrimSpaces(section))); found != FSectionIndex.end())
        for (std::size_t i = found->second; i != 0 && !result; i = FSections[i].NextTwin)
            if (!FSections[i].Erased)
                result = &FSections[i];
    FLastAsked.assign(section);
    FLastFound = result;
    return result;
}

TProfileFile::TSection *TProfileFile::FindSection(std::string_view section)
{
    return const_cast<TSection *>(std::as_const(*this).FindSection(section));
}

// A section holds a handful of keys: a scan of its lines beats any index.
TProfileFile::TLine *TProfileFile::FindKey(TSection &section, std::string_view key)
{
    key = TrimSpaces(key);
    for (TLine &line : section.Lines)
        if (line.IsKey && !line.Deleted && SameText(line.Key, key))
            return &line;
    return nullptr;
}

std::string TProfileFile::ReadText(std::string_view section, std::string_view key, std::string_view fallback) const
{
    const TSection *s = FindSection(section);
    const TLine *line = s ? FindKey(const_cast<TSection &>(*s), key) : nullptr;
    return CutToBuffer(line ? line->Value : fallback);
}

std::int32_t TProfileFile::ReadInteger(std::string_view section, std::string_view key, std::int32_t fallback) const
{
    return IntegerFromText(ReadText(section, key, {}), fallback);
}

bool TProfileFile::ReadFlag(std::string_view section, std::string_view key, bool fallback) const
{
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

std::vector<std::string> TProfileFile::ListSections() const
{
    TNameList names;
    for (std::size_t i = 1; i < FSections.size(); ++i)
        if (!FSections[i].Erased && !names.Add(FSections[i].Name))
            break;
    return names.Take();
}

std::vector<std::string> TProfileFile::ListKeys(std::string_view section) const
{
    TNameList names;
    if (const TSection *s = FindSection(section))
        for (const TLine &line : s->Lines)
            if (line.IsKey && !line.Deleted && !names.Add(line.Key))
                break;
    return names.Take();
}

std::vector<std::string> TProfileFile::ListLines(std::string_view section) const
{
    std::vector<std::string> lines = ListKeys(section);
    for (std::string &line : lines)
        line += "=" + ReadText(section, line, {});
    return lines;
}

std::string_view TProfileFile::Own(std::string text)
{
    return FOwned.emplace_back(std::move(text));
}

TProfileFile::TLine TProfileFile::KeyLine(std::string_view key, std::string_view value)
{
    TLine line;
    line.Text = Own(std::string(key) + "=" + EncodeValue(value));
    line.Eol = FEol;
    line.Key = line.Text.substr(0, key.size());
    const std::size_t quote = line.Text.size() - key.size() - 1 - value.size() == 2 ? 1 : 0;
    line.Value = line.Text.substr(key.size() + 1 + quote, value.size());
    line.IsKey = true;
    return line;
}

void TProfileFile::WriteText(std::string_view section, std::string_view key, std::string_view value)
{
    CheckOneLine(section, "INI section name");
    key = TrimSpaces(key);
    CheckKeyName(key);
    CheckOneLine(value, "INI value");

    TSection *s = FindSection(section);
    if (!s) {
        TLine header;
        header.Text = Own("[" + std::string(TrimSpaces(section)) + "]");
        header.Eol = FEol;
        s = &FSections[AddSection(header.Text.substr(1, header.Text.size() - 2), header)];
    } else if (TLine *line = FindKey(*s, key)) {
        if (line->Value == value)
            return;
        const TLine changed = KeyLine(line->Key, value);
        line->Text = changed.Text;
        line->Key = changed.Key;
        line->Value = changed.Value;
        FChanged = true;
        return;
    }
    s->LastKey = s->Lines.insert(std::next(s->LastKey), KeyLine(key, value));
    FChanged = true;
}

void TProfileFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value)
{
    WriteText(section, key, std::to_string(value));
}

void TProfileFile::WriteFlag(std::string_view section, std::string_view key, bool value)
{
    WriteText(section, key, value ? "1" : "0");
}

void TProfileFile::DeleteKey(std::string_view section, std::string_view key)
{
    TSection *s = FindSection(section);
    if (!s)
        return;
    key = TrimSpaces(key);
    for (TLine &line : s->Lines)
        if (line.IsKey && !line.Deleted && SameText(line.Key, key)) {
            line.Deleted = true;
            FChanged = true;
        }
}

void TProfileFile::EraseSection(std::string_view section)
{
    for (TSection *s; (s = FindSection(section)) != nullptr;) {
        s->Erased = true;
        FLastFound = nullptr;
        FChanged = true;
    }
}

void TProfileFile::EraseSectionAt(std::size_t position)
{
    if (position >= FSectionsRead)
        return;
    TSection &s = FSections[position + 1];
    FLastFound = nullptr;
    if (!s.Erased) {
        s.Erased = true;
        FChanged = true;
    }
}

std::string TProfileFile::Serialize() const
{
    std::string out;
    out.reserve(FContent.size() + 64 * FOwned.size());
    if (FHasBom)
        out += kBom;
    const std::string_view *pendingEol = nullptr;
    for (const TSection &s : FSections) {
        if (s.Erased)
            continue;
        for (const TLine &line : s.Lines) {
            if (line.Deleted)
                continue;
            // A line that was last in the file gains a line end once another follows it.
            if (pendingEol)
                out += pendingEol->empty() ? FEol : *pendingEol;
            out += line.Text;
            pendingEol = &line.Eol;
        }
    }
    if (pendingEol)
        out += *pendingEol;
    return out;
}

void TProfileFile::Flush()
{
    if (!FChanged)
        return;
    const std::string content = Serialize();
    QSaveFile file(FFileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EIniFileException(FFileName);
    // A short content only reaches the file when the device's buffer is flushed, and commit()
    // would put the file in place even when that flush fails (a full disk), cut short. The
    // flush and the sync to the disk are therefore checked here, before commit.
    const bool written =
        file.write(content.data(), static_cast<qint64>(content.size())) == static_cast<qint64>(content.size()) &&
        file.flush() && SyncToDisk(file);
    if (!written) {
        file.cancelWriting();
        throw EIniFileException(FFileName);
    }
    if (!file.commit())
        throw EIniFileException(FFileName);
    FChanged = false;
}

void WriteIniValue(TProfileFile &file, std::string_view section, std::string_view key, std::int32_t value)
{
    if (value > 0)
        file.WriteInteger(section, key, value);
    else
        file.DeleteKey(section, key);
}

void WriteIniValue(TProfileFile &file, std::string_view section, std::string_view key, bool value)
{
    file.WriteFlag(section, key, value);
}

void WriteIniValue(TProfileFile &file, std::string_view section, std::string_view key, std::string_view value)
{
    const std::string trimmed = TrimBlanks(value);
    if (SameName(trimmed, "none"))
        file.DeleteKey(section, key);
    else
        file.WriteText(section, key, trimmed);
}
