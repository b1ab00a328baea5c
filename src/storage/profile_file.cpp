#include "storage/profile_file.h"

#include "model/byte_text.h"
#include "model/integer_text.h"
#include "storage/whole_file.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <utility>

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

inline bool IsSpace(char c) { return c == ' ' || c == '\t'; }

inline std::string_view TrimSpaces(std::string_view text)
{
    const char *begin = text.data(), *end = begin + text.size();
    while (begin != end && IsSpace(*begin))
        ++begin;
    while (end != begin && IsSpace(end[-1]))
        --end;
    return {begin, static_cast<std::size_t>(end - begin)};
}

// UpperByte as a table, for the name comparisons of the look-ups.
const std::array<unsigned char, 256> kFold = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[c] = UpperByte(static_cast<unsigned char>(c));
    return t;
}();

// SameText, inline: the look-ups compare a name with every key of its section.
inline bool SameKey(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (kFold[static_cast<unsigned char>(a[i])] != kFold[static_cast<unsigned char>(b[i])])
            return false;
    return true;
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

// Splits a text into lines at CRLF, LF and CR.
class TLineReader {
public:
    explicit TLineReader(std::string_view text) : FText(text), FCr(Find('\r')), FLf(Find('\n')) {}

    // The next line without its line end, and that line end ("" for a last line without one);
    // false when the text is used up.
    bool Next(std::string_view &line, std::string_view &eol)
    {
        const std::size_t size = FText.size();
        if (FPos >= size)
            return false;
        if (FCr < FPos)
            FCr = Find('\r');
        if (FLf < FPos)
            FLf = Find('\n');
        const std::size_t end = std::min(FCr, FLf);
        const std::size_t eolSize = end == size ? 0 : (FText[end] == '\r' && end + 1 == FLf) ? 2 : 1;
        line = FText.substr(FPos, end - FPos);
        eol = FText.substr(end, eolSize);
        FPos = end + eolSize;
        return true;
    }
    // Where the next line starts.
    std::size_t Position() const { return FPos; }

private:
    std::size_t Find(char c) const
    {
        const void *found = std::memchr(FText.data() + FPos, c, FText.size() - FPos);
        return found ? static_cast<std::size_t>(static_cast<const char *>(found) - FText.data()) : FText.size();
    }

    std::string_view FText;
    std::size_t FPos = 0;
    std::size_t FCr, FLf; // the first CR and LF at or after their last search, size() for none
};

// A key line's name and value as they read; false for a line that is no key.
bool SplitKey(std::string_view line, std::string_view &key, std::string_view &value)
{
    const std::string_view t = TrimSpaces(line);
    if (t.empty() || t.front() == ';')
        return false;
    const auto eq = t.find('=');
    if (eq == std::string_view::npos)
        return false;
    key = TrimSpaces(t.substr(0, eq));
    value = Unquote(TrimSpaces(t.substr(eq + 1)));
    return !key.empty();
}

// The name a line opens a section with, when it is a section header.
bool SectionHeader(std::string_view line, std::string_view &name)
{
    const std::string_view t = TrimSpaces(line);
    if (t.empty() || t.front() != '[')
        return false;
    name = t.substr(1);
    if (t.size() >= 2 && t.back() == ']')
        name.remove_suffix(1);
    else if (const auto close = name.find(']'); close != std::string_view::npos)
        name = name.substr(0, close);
    name = TrimSpaces(name);
    return true;
}

bool HoldsLineBreak(std::string_view text)
{
    bool found = false;
    for (const char c : text)
        found |= (c == '\r') | (c == '\n') | (c == '\0');
    return found;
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
    explicit TNameList(std::size_t expected) { FNames.reserve(expected); }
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

} // namespace

EIniFileException::EIniFileException(const QString &fullPath)
    : std::runtime_error(("Unable to write to " + QDir::toNativeSeparators(fullPath)).toUtf8().toStdString()),
      FFileName(fullPath)
{
}

TProfileFile::TProfileFile(const QString &path) : FFileName(QFileInfo(path).absoluteFilePath())
{
    FSections.emplace_back(); // lines before the first section
    FUnread = ReadWholeFile(FFileName, FContent) == TFileRead::NotRead;
    Parse();
}

TProfileFile::TProfileFile(const QString &path, std::string content)
    : FFileName(QFileInfo(path).absoluteFilePath()), FContent(std::move(content))
{
    FSections.emplace_back();
    Parse();
}

void TProfileFile::Parse()
{
    std::string_view content = FContent;
    if (content.starts_with(kBom)) {
        FHasBom = true;
        content.remove_prefix(kBom.size());
    }
    // The headers are counted first, so that the table is made once at its size: a file of
    // many small sections would otherwise hold it twice over while it grows.
    // A header is a '[' with only blanks before it on its line.
    std::size_t headers = 0;
    for (const char *p = content.data(), *end = p + content.size();
         (p = static_cast<const char *>(std::memchr(p, '[', static_cast<std::size_t>(end - p)))) != nullptr; ++p) {
        const char *before = p;
        while (before != content.data() && IsSpace(before[-1]))
            --before;
        headers += before == content.data() || before[-1] == '\n' || before[-1] == '\r';
    }
    FSections.reserve(std::min(headers, MaxSections) + 3);
    bool eolKnown = false;
    std::size_t start = 0, sectionStart = 0;
    TLineReader reader(content);
    for (std::string_view line, eol; reader.Next(line, eol); start = reader.Position()) {
        if (!eolKnown && !eol.empty()) {
            FEol = eol;
            eolKnown = true;
        }
        // Only a header line can start with '['; the test spares the trimming of every other line.
        const std::size_t first = line.find_first_not_of(" \t");
        std::string_view name;
        if (first == std::string_view::npos || line[first] != '[' || !SectionHeader(line, name))
            continue;
        FSections.back().Text = content.substr(sectionStart, start - sectionStart);
        sectionStart = start;
        if (FSections.size() > MaxSections) {
            // The rest of the file is kept as it is, unread.
            FSectionsRead = FSections.size() - 1;
            FSections.emplace_back().Text = content.substr(start);
            FSections.back().Unread = true;
            return;
        }
        AddSection(name, {});
    }
    FSections.back().Text = content.substr(sectionStart);
    FSectionsRead = FSections.size() - 1;
}

std::size_t TProfileFile::AddSection(std::string_view name, std::string_view text)
{
    FLastFound = 0;
    const std::size_t index = FSections.size();
    TSection &added = FSections.emplace_back();
    added.Name = name;
    added.Text = text;
    added.Hash = static_cast<std::uint32_t>(TextHash(name));

    if (2 * (FSectionNames + 1) > FSectionSlots.size()) {
        std::vector<std::uint32_t> table(std::max<std::size_t>(16, FSectionSlots.size() * 2), 0);
        for (const std::uint32_t first : FSectionSlots)
            if (first != 0) {
                std::size_t i = FSections[first].Hash & (table.size() - 1);
                while (table[i] != 0)
                    i = (i + 1) & (table.size() - 1);
                table[i] = first;
            }
        FSectionSlots.swap(table);
    }
    const std::size_t i = SlotOf(name);
    if (FSectionSlots[i] == 0) {
        FSectionSlots[i] = static_cast<std::uint32_t>(index);
        ++FSectionNames;
    } else {
        // Twins are chained through their first, which knows the last: adding one is O(1).
        TSection &first = FSections[FSectionSlots[i]];
        FSections[first.LastTwin].NextTwin = static_cast<std::uint32_t>(index);
    }
    FSections[FSectionSlots[i]].LastTwin = static_cast<std::uint32_t>(index);
    return index;
}

std::size_t TProfileFile::SlotOf(std::string_view name) const
{
    std::size_t i = static_cast<std::uint32_t>(TextHash(name)) & (FSectionSlots.size() - 1);
    while (FSectionSlots[i] != 0 && !SameKey(FSections[FSectionSlots[i]].Name, name))
        i = (i + 1) & (FSectionSlots.size() - 1);
    return i;
}

void TProfileFile::DropErasedHead(std::string_view name)
{
    std::uint32_t &head = FSectionSlots[SlotOf(name)];
    while (head != 0 && FSections[head].Erased && FSections[head].NextTwin != 0) {
        const std::uint32_t next = FSections[head].NextTwin;
        FSections[next].LastTwin = FSections[head].LastTwin;
        head = next;
    }
}

const TProfileFile::TSection *TProfileFile::FindSection(std::string_view section) const
{
    // A load or save asks for the same section several times running.
    if (FLastFound != 0 && section == FLastAsked)
        return &FSections[FLastFound];
    std::size_t result = 0;
    if (!FSectionSlots.empty()) {
        // Erased sections never lead a chain for long (DropErasedHead), so this walk is short.
        for (std::size_t s = FSectionSlots[SlotOf(TrimSpaces(section))]; s != 0 && result == 0;
             s = FSections[s].NextTwin)
            if (!FSections[s].Erased)
                result = s;
    }
    FLastAsked.assign(section);
    FLastFound = result;
    return result != 0 ? &FSections[result] : nullptr;
}

TProfileFile::TSection *TProfileFile::FindSection(std::string_view section)
{
    return const_cast<TSection *>(std::as_const(*this).FindSection(section));
}

const std::vector<TProfileFile::TKeyValue> &TProfileFile::ReadKeys(const TSection &section) const
{
    // A load or save reads a section's keys several times running: they are split once.
    const std::size_t index = static_cast<std::size_t>(&section - FSections.data());
    if (FKeysOf != index || index == 0) {
        FKeys.clear();
        TLineReader reader(section.Text);
        std::string_view line, eol;
        reader.Next(line, eol); // the header
        for (TKeyValue kv; reader.Next(line, eol);)
            if (SplitKey(line, kv.Key, kv.Value))
                FKeys.push_back(kv);
        FKeysOf = index;
    }
    return FKeys;
}

// A section holds a handful of keys: a scan of them beats any index.
const std::string_view *TProfileFile::FindValue(const TSection &section, std::string_view key) const
{
    key = TrimSpaces(key);
    if (section.Edited) {
        const std::size_t line = FindLine(section, key);
        return line != NoLine ? &FLines[line].Value : nullptr;
    }
    for (const TKeyValue &kv : ReadKeys(section))
        if (SameKey(kv.Key, key))
            return &kv.Value;
    return nullptr;
}

std::size_t TProfileFile::FindLine(const TSection &section, std::string_view key) const
{
    for (std::size_t i = section.FirstLine; i < section.FirstLine + section.LineCount; ++i)
        if (FLines[i].IsKey && !FLines[i].Deleted && SameKey(FLines[i].Key, key))
            return i;
    return NoLine;
}

std::string TProfileFile::ReadText(std::string_view section, std::string_view key, std::string_view fallback) const
{
    const TSection *s = FindSection(section);
    const std::string_view *value = s ? FindValue(*s, key) : nullptr;
    return CutToBuffer(value ? *value : fallback);
}

std::int32_t TProfileFile::ReadInteger(std::string_view section, std::string_view key, std::int32_t fallback) const
{
    const TSection *s = FindSection(section);
    const std::string_view *value = s ? FindValue(*s, key) : nullptr;
    return IntegerFromText(value ? value->substr(0, ValueBufferSize - 1) : std::string_view(), fallback);
}

bool TProfileFile::ReadFlag(std::string_view section, std::string_view key, bool fallback) const
{
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

std::vector<std::string> TProfileFile::ListSections() const
{
    TNameList names(FSections.size());
    for (std::size_t i = 1; i < FSections.size(); ++i)
        if (!FSections[i].Erased && !FSections[i].Unread && !names.Add(FSections[i].Name))
            break;
    return names.Take();
}

std::vector<std::string> TProfileFile::ListKeys(std::string_view section) const
{
    const TSection *s = FindSection(section);
    if (!s)
        return {};
    TNameList names(8);
    if (s->Edited) {
        for (std::size_t i = s->FirstLine; i < s->FirstLine + s->LineCount; ++i)
            if (FLines[i].IsKey && !FLines[i].Deleted && !names.Add(FLines[i].Key))
                break;
    } else {
        for (const TKeyValue &kv : ReadKeys(*s))
            if (!names.Add(kv.Key))
                break;
    }
    return names.Take();
}

std::vector<std::string> TProfileFile::ListLines(std::string_view section) const
{
    std::vector<std::string> lines = ListKeys(section);
    for (std::string &line : lines)
        line += "=" + ReadText(section, line, {});
    return lines;
}

std::string_view TProfileFile::Own(std::initializer_list<std::string_view> parts)
{
    std::size_t size = 0;
    for (const std::string_view part : parts)
        size += part.size();
    if (size > FOwnedLeft) {
        const std::size_t block = std::max<std::size_t>(size, 16384);
        FOwned.push_back(std::make_unique<char[]>(block));
        FOwnedFree = FOwned.back().get();
        FOwnedLeft = block;
    }
    char *const text = FOwnedFree;
    for (const std::string_view part : parts) {
        std::memcpy(FOwnedFree, part.data(), part.size());
        FOwnedFree += part.size();
    }
    FOwnedLeft -= size;
    FOwnedSize += size;
    return {text, size};
}

TProfileFile::TLine TProfileFile::KeyLine(std::string_view key, std::string_view value)
{
    const bool quote = HasQuotePair(value) || (!value.empty() && (IsSpace(value.front()) || IsSpace(value.back())));
    const std::string_view q = quote ? "\"" : "";
    TLine line;
    line.Text = Own({key, "=", q, value, q});
    line.Eol = FEol;
    line.Key = line.Text.substr(0, key.size());
    line.Value = line.Text.substr(key.size() + 1 + q.size(), value.size());
    line.IsKey = true;
    return line;
}

// Takes the section's lines apart into FLines, so that they can be changed one by one.
void TProfileFile::Edit(TSection &section)
{
    if (section.Edited)
        return;
    section.Edited = true;
    section.FirstLine = FLines.size();
    TLineReader reader(section.Text);
    for (TLine line; reader.Next(line.Text, line.Eol);) {
        line.IsKey = FLines.size() > section.FirstLine && SplitKey(line.Text, line.Key, line.Value);
        if (line.IsKey)
            section.LastKey = FLines.size() - section.FirstLine;
        FLines.push_back(line);
    }
    section.LineCount = FLines.size() - section.FirstLine;
}

void TProfileFile::InsertKey(TSection &section, TLine line)
{
    // The section's lines must end FLines to grow in place; move them there if they do not.
    if (section.FirstLine + section.LineCount != FLines.size()) {
        const std::size_t first = FLines.size();
        FLines.reserve(first + section.LineCount + 1);
        for (std::size_t i = 0; i < section.LineCount; ++i)
            FLines.push_back(FLines[section.FirstLine + i]);
        section.FirstLine = first;
    }
    FLines.insert(FLines.begin() + static_cast<std::ptrdiff_t>(section.FirstLine + section.LastKey + 1), line);
    ++section.LineCount;
    ++section.LastKey;
}

void TProfileFile::WriteText(std::string_view section, std::string_view key, std::string_view value)
{
    CheckOneLine(section, "INI section name");
    key = TrimSpaces(key);
    CheckKeyName(key);
    CheckOneLine(value, "INI value");

    TSection *s = FindSection(section);
    if (!s) {
        s = &NewSection(section);
    } else {
        if (const std::string_view *old = FindValue(*s, key); old && *old == value)
            return;
        Edit(*s);
        if (const std::size_t i = FindLine(*s, key); i != NoLine) {
            const TLine changed = KeyLine(FLines[i].Key, value);
            FLines[i].Text = changed.Text;
            FLines[i].Key = changed.Key;
            FLines[i].Value = changed.Value;
            FChanged = true;
            return;
        }
    }
    InsertKey(*s, KeyLine(key, value));
    FChanged = true;
}

void TProfileFile::EnsureSection(std::string_view section)
{
    CheckOneLine(section, "INI section name");
    if (!FindSection(section))
        NewSection(section);
}

// A header line at the end of the file.
TProfileFile::TSection &TProfileFile::NewSection(std::string_view section)
{
    TLine header;
    header.Text = Own({"[", TrimSpaces(section), "]"});
    header.Eol = FEol;
    TSection &s = FSections[AddSection(header.Text.substr(1, header.Text.size() - 2), {})];
    s.Edited = true;
    s.FirstLine = static_cast<std::uint32_t>(FLines.size());
    s.LineCount = 1;
    FLines.push_back(header);
    FChanged = true;
    return s;
}

void TProfileFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value)
{
    char text[16];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    WriteText(section, key, std::string_view(text, static_cast<std::size_t>(end - text)));
}

void TProfileFile::WriteFlag(std::string_view section, std::string_view key, bool value)
{
    WriteText(section, key, value ? "1" : "0");
}

void TProfileFile::DeleteKey(std::string_view section, std::string_view key)
{
    TSection *s = FindSection(section);
    if (!s || !FindValue(*s, key))
        return;
    Edit(*s);
    key = TrimSpaces(key);
    for (std::size_t i = s->FirstLine; i < s->FirstLine + s->LineCount; ++i)
        if (FLines[i].IsKey && !FLines[i].Deleted && SameKey(FLines[i].Key, key)) {
            FLines[i].Deleted = true;
            FChanged = true;
        }
}

void TProfileFile::EraseSection(std::string_view section)
{
    FLastFound = 0;
    if (FSectionSlots.empty())
        return;
    const std::string_view name = TrimSpaces(section);
    for (std::size_t s = FSectionSlots[SlotOf(name)]; s != 0; s = FSections[s].NextTwin)
        if (!FSections[s].Erased) {
            FSections[s].Erased = true;
            FChanged = true;
        }
    DropErasedHead(name);
}

void TProfileFile::EraseSectionAt(std::size_t position)
{
    if (position >= FSectionsRead)
        return;
    TSection &s = FSections[position + 1];
    FLastFound = 0;
    if (!s.Erased) {
        s.Erased = true;
        FChanged = true;
        DropErasedHead(s.Name);
    }
}

std::string TProfileFile::Serialize() const
{
    std::string out;
    out.reserve(FContent.size() + FOwnedSize + 2 * FLines.size() + 8);
    if (FHasBom)
        out += kBom;
    // A line that was last in the file gains a line end once another follows it.
    bool open = false;
    for (const TSection &s : FSections) {
        if (s.Erased)
            continue;
        if (!s.Edited) {
            if (s.Text.empty())
                continue;
            if (open)
                out += FEol;
            out += s.Text;
            open = s.Text.back() != '\n' && s.Text.back() != '\r';
            continue;
        }
        for (std::size_t i = s.FirstLine; i < s.FirstLine + s.LineCount; ++i) {
            const TLine &line = FLines[i];
            if (line.Deleted)
                continue;
            if (open)
                out += FEol;
            out += line.Text;
            out += line.Eol;
            open = line.Eol.empty();
        }
    }
    return out;
}

void TProfileFile::Flush()
{
    if (!FChanged)
        return;
    // What could not be read is not replaced by what was made without it.
    if (FUnread || !WriteWholeFile(FFileName, Serialize()))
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
    while (!value.empty() && static_cast<unsigned char>(value.front()) <= 32)
        value.remove_prefix(1);
    while (!value.empty() && static_cast<unsigned char>(value.back()) <= 32)
        value.remove_suffix(1);
    const std::string_view trimmed = value; // as TrimBlanks gives it
    if (SameName(trimmed, "none"))
        file.DeleteKey(section, key);
    else
        file.WriteText(section, key, trimmed);
}
