#include "storage/profile_file.h"

#include "model/byte_text.h"
#include "model/integer_text.h"
#include "storage/whole_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHashFunctions>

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

// Where the line end of the line at or after `at` starts: the first CR or LF, or the end.
inline std::size_t EolAt(std::string_view text, std::size_t at)
{
    while (at < text.size() && text[at] != '\r' && text[at] != '\n')
        ++at;
    return at;
}

// Where the line after the one whose line end starts at `eol` starts (CRLF, LF or CR).
inline std::size_t PastEol(std::string_view text, std::size_t eol)
{
    return eol == text.size() ? eol : eol + (text[eol] == '\r' && eol + 1 < text.size() && text[eol + 1] == '\n' ? 2 : 1);
}

// Calls visit(at, start, eol) for each line of `text` from offset `at` on: the line starts at
// `at`, and [start, eol) is the line without its leading blanks and its line end. Stops when visit
// returns false. Reads each byte once, with no call per line.
template <class TVisit>
void ForEachLine(std::string_view text, std::size_t at, TVisit visit)
{
    while (at < text.size()) {
        std::size_t start = at;
        while (start < text.size() && IsSpace(text[start]))
            ++start;
        const std::size_t eol = EolAt(text, start);
        if (!visit(at, start, eol))
            return;
        at = PastEol(text, eol);
    }
}

// The lines of a section's text after its header.
template <class TVisit>
void ForEachBodyLine(std::string_view text, TVisit visit)
{
    ForEachLine(text, PastEol(text, EolAt(text, 0)), visit);
}

// The key lines of a section of up to this many bytes are split once and kept; a larger section
// is read line by line at each look-up, which costs no memory.
constexpr std::size_t CachedSectionSize = 65536;

bool IsQuote(char c) { return c == '"' || c == '\''; }

bool HasQuotePair(std::string_view value)
{
    return value.size() >= 2 && IsQuote(value.front()) && value.front() == value.back();
}

std::string_view Unquote(std::string_view value)
{
    return HasQuotePair(value) ? value.substr(1, value.size() - 2) : value;
}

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

// The room of the name-list buffer: a name is taken only when it fits whole.
class TNameBudget {
public:
    bool Take(std::string_view name)
    {
        if (FUsed + name.size() + 1 > TProfileFile::NameListBufferSize)
            return false;
        FUsed += name.size() + 1;
        return true;
    }

private:
    std::size_t FUsed = 1; // the closing zero byte
};

// Appends a key line as a write leaves it: quoted where the reading rules would alter the value.
void AppendKeyLine(std::string &out, std::string_view key, std::string_view value)
{
    const bool quote = HasQuotePair(value) || (!value.empty() && (IsSpace(value.front()) || IsSpace(value.back())));
    const std::string_view q = quote ? "\"" : "";
    out.append(key).append("=").append(q).append(value).append(q);
}

} // namespace

EIniFileException::EIniFileException(const QString &fullPath)
    : std::runtime_error(("Unable to write to " + QDir::toNativeSeparators(fullPath)).toUtf8().toStdString()),
      FFileName(fullPath)
{
}

bool TProfileFile::TFoldLess::operator()(std::string_view a, std::string_view b) const
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = kFold[static_cast<unsigned char>(a[i])], y = kFold[static_cast<unsigned char>(b[i])];
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

bool TProfileFile::TFoldEqual::operator()(std::string_view a, std::string_view b) const { return SameKey(a, b); }

std::size_t TProfileFile::TFoldHash::operator()(std::string_view name) const
{
    char folded[256];
    std::string longer;
    char *out = folded;
    if (name.size() > sizeof folded) {
        longer.resize(name.size());
        out = longer.data();
    }
    for (std::size_t i = 0; i < name.size(); ++i)
        out[i] = static_cast<char>(kFold[static_cast<unsigned char>(name[i])]);
    return qHashBits(out, name.size(), QHashSeed::globalSeed());
}

TProfileFile::TProfileFile(const QString &path) : FFileName(QFileInfo(path).absoluteFilePath())
{
    FSections.emplace_back(); // lines before the first section
    const TFileRead read = ReadWholeFile(FFileName, FContent);
    FUnread = read == TFileRead::NotRead;
    FMissing = read == TFileRead::Missing;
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
    // The headers are counted first, so that the tables are made once at their size: a file of
    // many small sections would otherwise hold them twice over while they grow.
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
    FByName.reserve(std::min(headers, MaxSections));
    bool eolKnown = false, named = false; // named: the section being read has a header
    std::size_t sectionStart = 0;
    std::string_view name;
    ForEachLine(content, 0, [&](std::size_t at, std::size_t first, std::size_t eol) {
        if (!eolKnown && eol < content.size()) {
            FEol = content.substr(eol, PastEol(content, eol) - eol);
            eolKnown = true;
        }
        // Only a header line can start with '['; the test spares the trimming of every other line.
        std::string_view next;
        if (first == eol || content[first] != '[' || !SectionHeader(content.substr(at, eol - at), next))
            return true;
        const std::string_view text = content.substr(sectionStart, at - sectionStart);
        if (named)
            AddSection(name, text);
        else
            FSections[0].Text = text;
        sectionStart = at;
        name = next;
        named = true;
        return FSections.size() <= MaxSections;
    });
    if (FSections.size() > MaxSections) {
        // The rest of the file is kept as it is, unread.
        FSectionsRead = FSections.size() - 1;
        TSection &rest = FSections.emplace_back();
        rest.Text = content.substr(sectionStart);
        rest.Unread = true;
        return;
    }
    const std::string_view text = content.substr(sectionStart);
    if (named)
        AddSection(name, text);
    else
        FSections[0].Text = text;
    FSectionsRead = FSections.size() - 1;
}

void TProfileFile::AddSection(std::string_view name, std::string_view text, std::unique_ptr<TEdits> edits)
{
    FLastFound = FKeysOf = nullptr;
    const auto index = static_cast<std::uint32_t>(FSections.size());
    if (const auto [at, made] = FByName.try_emplace(name); made)
        at->second.First = index;
    else
        at->second.More.push_back(index);
    TSection &added = FSections.emplace_back();
    added.Name = name;
    added.Text = text;
    added.Edits = std::move(edits);
}

void TProfileFile::DropErased(TTwins &twins)
{
    while (twins.Live < twins.Count() && FSections[twins[twins.Live]].Erased)
        ++twins.Live;
}

const TProfileFile::TSection *TProfileFile::FindSection(std::string_view section) const
{
    if (FLastFound && section == FLastAsked)
        return FLastFound;
    const auto found = FByName.find(TrimSpaces(section));
    if (found == FByName.end() || found->second.Live == found->second.Count())
        return nullptr;
    FLastAsked.assign(section);
    return FLastFound = &FSections[found->second[found->second.Live]];
}

TProfileFile::TSection *TProfileFile::FindSection(std::string_view section)
{
    return const_cast<TSection *>(std::as_const(*this).FindSection(section));
}

template <class TVisit>
void TProfileFile::ForEachKeyLine(const TSection &section, TVisit visit) const
{
    const auto scan = [&section](auto &&take) {
        ForEachBodyLine(section.Text, [&](std::size_t at, std::size_t, std::size_t eol) {
            TKeyLine k{{}, {}, at};
            return !SplitKey(section.Text.substr(at, eol - at), k.Key, k.Value) || take(k);
        });
    };
    if (section.Text.size() > CachedSectionSize)
        return scan(visit);
    if (FKeysOf != &section) {
        FKeys.clear();
        scan([this](const TKeyLine &k) {
            FKeys.push_back(k);
            return true;
        });
        FKeysOf = &section;
    }
    for (const TKeyLine &k : FKeys)
        if (!visit(k))
            return;
}

template <class TVisit>
void TProfileFile::ForEachKey(const TSection &section, TVisit visit) const
{
    const TEdits *edits = section.Edits.get();
    bool more = true;
    ForEachKeyLine(section, [&](const TKeyLine &k) {
        std::string_view value = k.Value;
        if (edits && !edits->Keys.empty())
            if (const auto e = edits->Keys.find(k.Key); e != edits->Keys.end()) {
                if (e->second.Kind != TKeyEdit::TKind::Replaced)
                    return true;
                if (e->second.At == k.At)
                    value = e->second.Value;
            }
        return more = visit(k.Key, value);
    });
    if (!more)
        return;
    if (!edits || edits->Added == 0)
        return;
    std::vector<const TKeyEdit *> added;
    for (const auto &[name, e] : edits->Keys)
        if (e.Kind == TKeyEdit::TKind::Added)
            added.push_back(&e);
    std::sort(added.begin(), added.end(), [](const TKeyEdit *a, const TKeyEdit *b) { return a->At < b->At; });
    for (const TKeyEdit *e : added)
        if (!visit(std::string_view(e->Key), std::string_view(e->Value)))
            return;
}

// A section's keys are found by reading its lines: a section holds a handful, and an index of a
// section of millions would cost many times the file.
std::optional<std::string_view> TProfileFile::FindValue(const TSection &section, std::string_view key) const
{
    key = TrimSpaces(key);
    if (section.Edits) {
        const auto &edits = section.Edits->Keys;
        if (const auto e = edits.find(key); e != edits.end()) {
            if (e->second.Kind == TKeyEdit::TKind::Removed)
                return std::nullopt;
            return std::string_view(e->second.Value);
        }
    }
    if (const auto line = FirstKeyLine(section, key))
        return line->Value;
    return std::nullopt;
}

std::optional<TProfileFile::TKeyLine> TProfileFile::FirstKeyLine(const TSection &section, std::string_view key) const
{
    std::optional<TKeyLine> found;
    if (key.empty())
        return found;
    if (section.Text.size() <= CachedSectionSize) {
        ForEachKeyLine(section, [&](const TKeyLine &line) {
            if (!SameKey(line.Key, key))
                return true;
            found = line;
            return false;
        });
        return found;
    }
    // A large section is read at each look-up: only a line whose first byte can start the key is
    // taken apart.
    const std::string_view text = section.Text;
    const unsigned char first = kFold[static_cast<unsigned char>(key.front())];
    ForEachBodyLine(text, [&](std::size_t at, std::size_t start, std::size_t eol) {
        TKeyLine line{{}, {}, at};
        if (start < eol && kFold[static_cast<unsigned char>(text[start])] == first &&
            SplitKey(text.substr(at, eol - at), line.Key, line.Value) && SameKey(line.Key, key))
            found = line;
        return !found;
    });
    return found;
}

std::string TProfileFile::ReadText(std::string_view section, std::string_view key, std::string_view fallback) const
{
    const TSection *s = FindSection(section);
    const std::optional<std::string_view> value = s ? FindValue(*s, key) : std::nullopt;
    return CutToBuffer(value.value_or(fallback));
}

std::int32_t TProfileFile::ReadInteger(std::string_view section, std::string_view key, std::int32_t fallback) const
{
    const TSection *s = FindSection(section);
    const std::optional<std::string_view> value = s ? FindValue(*s, key) : std::nullopt;
    return IntegerFromText(value ? value->substr(0, ValueBufferSize - 1) : std::string_view(), fallback);
}

bool TProfileFile::ReadFlag(std::string_view section, std::string_view key, bool fallback) const
{
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

std::vector<std::string> TProfileFile::ListSections() const
{
    std::vector<std::string> names;
    TNameBudget budget;
    for (std::size_t i = 1; i < FSections.size(); ++i) {
        if (FSections[i].Erased || FSections[i].Unread)
            continue;
        const std::string_view name = FSections[i].Name;
        if (!budget.Take(name))
            break;
        names.emplace_back(name);
    }
    return names;
}

std::vector<std::string> TProfileFile::ListKeys(std::string_view section) const
{
    std::vector<std::string> names;
    if (const TSection *s = FindSection(section)) {
        TNameBudget budget;
        ForEachKey(*s, [&](std::string_view key, std::string_view) {
            if (!budget.Take(key))
                return false;
            names.emplace_back(key);
            return true;
        });
    }
    return names;
}

// One pass: a name listed twice shows the value of its first key, as ReadText gives it.
std::vector<std::string> TProfileFile::ListLines(std::string_view section) const
{
    std::vector<std::string> lines;
    if (const TSection *s = FindSection(section)) {
        TNameBudget budget;
        std::map<std::string_view, std::string_view, TFoldLess> first;
        ForEachKey(*s, [&](std::string_view key, std::string_view value) {
            if (!budget.Take(key))
                return false;
            const std::string_view shown = first.emplace(key, value).first->second;
            lines.push_back(std::string(key) + "=" + CutToBuffer(shown));
            return true;
        });
    }
    return lines;
}

// Notes where the section's added keys go: after its last key line, or its header (offset 0).
TProfileFile::TEdits &TProfileFile::Edit(TSection &section)
{
    if (!section.Edits) {
        section.Edits = std::make_unique<TEdits>();
        if (section.Text.size() <= CachedSectionSize) {
            ForEachKeyLine(section, [&](const TKeyLine &k) {
                section.Edits->AddAfter = k.At;
                return true;
            });
            return *section.Edits;
        }
        // A line is a key when, past its blanks, it starts with neither ";" nor "=" and holds an
        // "=" (as SplitKey has it).
        const std::string_view text = section.Text;
        ForEachBodyLine(text, [&](std::size_t at, std::size_t start, std::size_t eol) {
            if (start < eol && text[start] != ';' && text[start] != '=' &&
                text.substr(start, eol - start).find('=') != std::string_view::npos)
                section.Edits->AddAfter = at;
            return true;
        });
    }
    return *section.Edits;
}

void TProfileFile::WriteText(std::string_view section, std::string_view key, std::string_view value)
{
    CheckOneLine(section, "INI section name");
    key = TrimSpaces(key);
    CheckKeyName(key);
    CheckOneLine(value, "INI value");

    TSection *s = FindSection(section);
    if (!s)
        s = &NewSection(section);
    else if (const auto old = FindValue(*s, key); old && *old == value)
        return;
    TEdits &edits = Edit(*s);
    FChanged = true;
    if (const auto e = edits.Keys.find(key); e != edits.Keys.end()) {
        TKeyEdit &edit = e->second;
        if (edit.Kind == TKeyEdit::TKind::Removed) {
            edit = TKeyEdit{TKeyEdit::TKind::Added, std::string(key), {}, edits.Added++};
        }
        edit.Value = value;
        return;
    }
    // The first line of that name is rewritten in place, keeping how it spells the name.
    TKeyEdit edit{TKeyEdit::TKind::Added, std::string(key), std::string(value), edits.Added};
    if (const auto first = FirstKeyLine(*s, key))
        edit = TKeyEdit{TKeyEdit::TKind::Replaced, std::string(first->Key), std::string(value), first->At};
    else
        ++edits.Added;
    edits.Keys.emplace(std::string(key), std::move(edit));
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
    const std::string_view name = TrimSpaces(section);
    auto edits = std::make_unique<TEdits>();
    edits->Header.append("[").append(name).append("]").append(FEol);
    const std::string_view text = edits->Header;
    AddSection(text.substr(1, name.size()), text, std::move(edits));
    FChanged = true;
    return FSections.back();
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
    key = TrimSpaces(key);
    TEdits &edits = Edit(*s);
    const auto e = edits.Keys.try_emplace(std::string(key)).first;
    e->second.Kind = TKeyEdit::TKind::Removed;
    e->second.Value.clear();
    FChanged = true;
}

void TProfileFile::EraseSection(std::string_view section)
{
    const auto found = FByName.find(TrimSpaces(section));
    if (found == FByName.end())
        return;
    FLastFound = nullptr;
    TTwins &twins = found->second;
    for (; twins.Live < twins.Count(); ++twins.Live) {
        FSections[twins[twins.Live]].Erased = true;
        FChanged = true;
    }
}

void TProfileFile::EraseSectionAt(std::size_t position)
{
    if (position >= FSectionsRead)
        return;
    TSection &s = FSections[position + 1];
    if (!s.Erased) {
        s.Erased = true;
        FChanged = true;
        FLastFound = nullptr;
        DropErased(FByName.find(s.Name)->second);
    }
}

// Copies the section's text, with the lines that writes changed or removed replaced, and its
// added keys after its last key line. Only the key lines are looked at, and only the lines
// changed are rebuilt.
void TProfileFile::PutEdited(const TSection &section, std::string &out, bool &open) const
{
    const TEdits &edits = *section.Edits;
    const std::string_view text = section.Text;
    std::vector<const TKeyEdit *> replaced, added;
    std::array<bool, 256> dropsFirst{}; // the first bytes, folded, of the names added or removed
    for (const auto &[name, e] : edits.Keys) {
        (e.Kind == TKeyEdit::TKind::Replaced ? replaced : added).push_back(&e);
        if (e.Kind != TKeyEdit::TKind::Replaced)
            dropsFirst[kFold[static_cast<unsigned char>(name.front())]] = true;
    }
    const bool removes = !added.empty(); // the lines of a name added or removed are dropped
    const auto byAt = [](const TKeyEdit *a, const TKeyEdit *b) { return a->At < b->At; };
    std::sort(replaced.begin(), replaced.end(), byAt);
    std::erase_if(added, [](const TKeyEdit *e) { return e->Kind == TKeyEdit::TKind::Removed; });
    std::sort(added.begin(), added.end(), byAt);

    const auto putRaw = [&](std::string_view span) {
        if (span.empty())
            return;
        if (open)
            out += FEol;
        out += span;
        open = span.back() != '\n' && span.back() != '\r';
    };
    const auto lineEnd = [&](std::size_t at) { return PastEol(text, EolAt(text, at)); };
    std::size_t copied = 0; // the text before this offset is out
    const auto putAdded = [&] {
        const std::size_t end = lineEnd(edits.AddAfter);
        if (copied < end) {
            putRaw(text.substr(copied, end - copied));
            copied = end;
        }
        for (const TKeyEdit *e : added) {
            if (open)
                out += FEol;
            AppendKeyLine(out, e->Key, e->Value);
            out += FEol;
            open = false;
        }
    };
    // Puts the line at `at` as `edit` rewrites it, or drops it when there is no edit.
    const auto putChanged = [&](std::size_t at, const TKeyEdit *edit) {
        putRaw(text.substr(copied, at - copied));
        copied = lineEnd(at);
        if (edit) {
            const std::size_t eol = EolAt(text, at);
            if (open)
                out += FEol;
            AppendKeyLine(out, edit->Key, edit->Value);
            out += text.substr(eol, copied - eol);
            open = eol == copied;
        }
        if (at == edits.AddAfter)
            putAdded();
    };
    auto nextReplaced = replaced.begin();
    if (edits.AddAfter == 0)
        putAdded();
    if (removes) {
        // The lines of the names added or removed are found among all key lines.
        ForEachKeyLine(section, [&](const TKeyLine &k) {
            if (nextReplaced != replaced.end() && (*nextReplaced)->At == k.At)
                putChanged(k.At, *nextReplaced++);
            else if (const auto e = dropsFirst[kFold[static_cast<unsigned char>(k.Key.front())]]
                                        ? edits.Keys.find(k.Key)
                                        : edits.Keys.end();
                     e != edits.Keys.end() && e->second.Kind != TKeyEdit::TKind::Replaced)
                putChanged(k.At, nullptr);
            else if (k.At == edits.AddAfter)
                putAdded();
            return true;
        });
    } else {
        for (; nextReplaced != replaced.end(); ++nextReplaced) {
            if (copied <= edits.AddAfter && edits.AddAfter < (*nextReplaced)->At)
                putAdded();
            putChanged((*nextReplaced)->At, *nextReplaced);
        }
        if (copied <= edits.AddAfter)
            putAdded();
    }
    putRaw(text.substr(copied));
}

std::string TProfileFile::Serialize() const
{
    std::string out;
    out.reserve(FContent.size() + 64);
    if (FHasBom)
        out += kBom;
    // A line that was last in the file gains a line end once another follows it.
    bool open = false;
    for (const TSection &s : FSections) {
        if (s.Erased)
            continue;
        if (s.Edits) {
            PutEdited(s, out, open);
            continue;
        }
        if (s.Text.empty())
            continue;
        if (open)
            out += FEol;
        out += s.Text;
        open = s.Text.back() != '\n' && s.Text.back() != '\r';
    }
    return out;
}

namespace {

QByteArray DigestOf(std::string_view bytes)
{
    return QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                    QCryptographicHash::Sha256);
}

} // namespace

QByteArray TProfileFile::ContentDigest() const
{
    if (FDigest.isEmpty())
        FDigest = DigestOf(FContent);
    return FDigest;
}

void TProfileFile::Flush()
{
    if (!FChanged)
        return;
    // What could not be read is not replaced by what was made without it.
    if (FUnread)
        throw EIniFileException(FFileName);
    const std::string content = Serialize();
    if (!WriteWholeFile(FFileName, content))
        throw EIniFileException(FFileName);
    FDigest = DigestOf(content);
    FMissing = false;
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
