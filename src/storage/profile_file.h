#pragma once
// One INI profile file, read once when the object is made and written back whole by
// Flush. Texts are bytes (Windows-1251) and pass through unchanged.
//
// Reading follows the Windows profile functions, so that files written or hand-edited on
// Windows read the same here:
//  - CRLF, LF and CR line ends; a UTF-8 byte-order mark at the start is ignored (and kept);
//  - blank lines are ignored; spaces and tabs around names, "=" and values are dropped;
//  - "[name]" opens a section (the name runs to the last "]" when the line ends in one,
//    otherwise to the first); a line starting with ";" is a comment ("#" is not);
//  - "key=value": the key is the text before the first "=", the value all after it, with no
//    inline comments; a value of two or more bytes that starts and ends with the same quote
//    (' or ") loses that one pair; "key=" is present with an empty value; a line without
//    "=" is no key;
//  - section and key names match case-blind over Latin and Cyrillic letters (SameText);
//    where a name stands twice, reads and writes reach the first.
//
// Writing keeps everything else of the file as it was: unknown sections and keys, comments,
// blank lines, their order and the file's line ends. A changed key is rewritten in place, a
// new key goes after the last key of its section, a new section at the end of the file. A
// new file gets CRLF line ends. A value that the reading rules would alter (blanks at either
// end, or a quote at both ends) is written in quotes, so that it reads back unchanged.
//
// Writes are gathered in memory and reach the disk only through Flush, which writes the whole
// file at once. The destructor does not write: whatever was not flushed is
// dropped, so that a save that stopped half way leaves the file as it was.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Raised when a profile file cannot be written. what() is UTF-8:
// "Unable to write to <full path>", with the path in the platform's separators.
class EIniFileException : public std::runtime_error {
public:
    explicit EIniFileException(const QString &fullPath);
    const QString &FileName() const { return FFileName; }

private:
    QString FFileName;
};

class TProfileFile {
public:
    // Sections read one by one; a file's sections after this many are kept as they are, but
    // are neither listed nor found. The section list can never reach them (it holds at most
    // 8,191 names), and each costs about 140 bytes of tables: a file of nothing but "[" lines
    // would otherwise cost 70 times its size.
    static constexpr std::size_t MaxSections = std::size_t{1} << 20;
    // A value is read through a buffer of this many bytes, its terminating zero included.
    static constexpr std::size_t ValueBufferSize = 2048;
    // The section names of a file, and the key names of a section, are listed through one
    // buffer of this many bytes: each name and a zero byte, and one more zero at the end.
    static constexpr std::size_t NameListBufferSize = 16384;

    // Reads the file at `path` now. A file that is missing or is not read is empty: one that
    // may not be read, is not a regular file, or is larger than MaxFileSize (whole_file.h).
    explicit TProfileFile(const QString &path);
    // Reads `content` as if it were the file at `path`, which is not looked at; Flush
    // writes to `path`.
    TProfileFile(const QString &path, std::string content);
    ~TProfileFile() = default;
    TProfileFile(const TProfileFile &) = delete;
    TProfileFile &operator=(const TProfileFile &) = delete;

    // The absolute path, with '/' separators.
    const QString &FileName() const { return FFileName; }
    // True when the file was there but was not read (see the constructor).
    bool Unread() const { return FUnread; }
    // True when there was nothing of that name to read, until a Flush writes the file.
    bool Missing() const { return FMissing; }
    // SHA-256 of the bytes the file held when it was read, or of those the last Flush wrote:
    // what was on the disk the last time this object touched it, whatever the file's size and
    // times say.
    QByteArray ContentDigest() const;

    // Section and key names are taken without spaces or tabs at either end in every
    // operation below, as the file reads them.

    // The key's value cut to 2047 bytes; `fallback` when the key is absent, the empty text
    // when it is present and empty.
    std::string ReadText(std::string_view section, std::string_view key, std::string_view fallback) const;
    // ReadText with an empty fallback, then the integer text rule with `fallback`.
    std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t fallback) const;
    // ReadInteger with 1 or 0 as the fallback; true when the result is not 0.
    bool ReadFlag(std::string_view section, std::string_view key, bool fallback) const;

    // Names in file order, duplicates kept. Listing stops at the first name that does not fit
    // whole into the name-list buffer: a name is never listed cut short.
    std::vector<std::string> ListSections() const;
    std::vector<std::string> ListKeys(std::string_view section) const;
    // "key=value" for each name that ListKeys gives, the value as ReadText gives it.
    std::vector<std::string> ListLines(std::string_view section) const;

    // The key takes the value; the section and the key are made when missing. Throws
    // std::invalid_argument for a text that one line cannot hold (CR, LF or NUL), and for a
    // key name that cannot be read back as written (empty, with "=", or starting with ";"
    // or "[" once blanks are dropped).
    void WriteText(std::string_view section, std::string_view key, std::string_view value);
    // Makes the section, without keys, when the file has none of that name. Throws
    // std::invalid_argument for a name that holds CR, LF or NUL.
    void EnsureSection(std::string_view section);
    // Decimal, "-" before a negative number, no leading zeros or grouping.
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
    // "1" or "0".
    void WriteFlag(std::string_view section, std::string_view key, bool value);

    // Removes the key, and any later key of the same name in that section, which would
    // otherwise come to light. Nothing happens when there is no such key.
    void DeleteKey(std::string_view section, std::string_view key);
    // Removes every section of that name with all its keys.
    void EraseSection(std::string_view section);
    // Removes the section at `position` of the file as it was read (0-based, in file order,
    // whatever was erased or added since). Lets a caller remove one of several sections
    // that share a name. Out-of-range positions and sections already erased are ignored.
    void EraseSectionAt(std::size_t position);

    // Writes the file out if anything changed since it was read or last flushed, whole, by
    // WriteWholeFile (whole_file.h): replaced atomically where that keeps what the file is,
    // otherwise written in place. Throws EIniFileException when that fails or is refused; the
    // file is then as it was. A file that was there but was not read is never written.
    void Flush();

private:
    // Name comparisons that agree with SameText: on names as the file spells them, so that a
    // look-up needs no folded copy.
    struct TFoldLess {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    struct TFoldEqual {
        bool operator()(std::string_view a, std::string_view b) const;
    };
    // Qt's keyed hash over the folded name, with its per-process random seed: no set of names
    // chosen in advance can be made to collide.
    struct TFoldHash {
        std::size_t operator()(std::string_view name) const;
    };
    // What writes did to the keys of one name in a section.
    struct TKeyEdit {
        enum class TKind { Replaced, Added, Removed };
        TKind Kind = TKind::Added;
        std::string Key;   // as its line spells it
        std::string Value;
        std::size_t At = 0; // Replaced: the offset in the section's text of the line it rewrites
                            // (the first of that name); Added: its place among the added keys
    };
    // A section that has been written to. Its text stays as read; the writes are kept by key
    // name beside it, so that their cost follows the writes, not the size of the section.
    struct TEdits {
        std::string Header; // of a section made by a write: its header line and line end
        std::map<std::string, TKeyEdit, TFoldLess> Keys;
        std::size_t AddAfter = 0; // added keys go after the line that starts at this offset of the text
        std::size_t Added = 0;
    };
    struct TSection {
        std::string_view Name;
        std::string_view Text; // header line and the lines up to the next header, line ends included
        std::unique_ptr<TEdits> Edits;
        bool Erased = false;
        bool Unread = false;   // the part of the file after MaxSections sections
    };
    // The sections of one name in file order, the first apart (most names have only it);
    // those before position Live are erased.
    struct TTwins {
        std::uint32_t First = 0;
        std::uint32_t Live = 0;
        std::vector<std::uint32_t> More;
        std::size_t Count() const { return 1 + More.size(); }
        std::uint32_t operator[](std::size_t i) const { return i == 0 ? First : More[i - 1]; }
    };
    struct TKeyLine {
        std::string_view Key, Value;
        std::size_t At = 0; // offset of its line in the section's text
    };

    void Parse();
    void AddSection(std::string_view name, std::string_view text, std::unique_ptr<TEdits> edits = {});
    void PutEdited(const TSection &section, std::string &out, bool &open) const;
    void DropErased(TTwins &twins);
    TSection &NewSection(std::string_view section);
    const TSection *FindSection(std::string_view section) const;
    TSection *FindSection(std::string_view section);
    std::optional<std::string_view> FindValue(const TSection &section, std::string_view key) const;
    // The first key line of that name in the section's text as read, writes aside.
    std::optional<TKeyLine> FirstKeyLine(const TSection &section, std::string_view key) const;
    // Calls visit(line) for each key line of the section's text as read, until it returns false.
    template <class TVisit>
    void ForEachKeyLine(const TSection &section, TVisit visit) const;
    // Calls visit(key, value) for each key of the section in file order, as writes have left
    // them, until it returns false.
    template <class TVisit>
    void ForEachKey(const TSection &section, TVisit visit) const;
    TEdits &Edit(TSection &section);
    std::string Serialize() const;

    QString FFileName;
    std::string FContent;           // the file as read
    bool FHasBom = false;
    std::string_view FEol = "\r\n"; // line end for new lines
    std::vector<TSection> FSections; // [0] holds the lines before the first section
    std::size_t FSectionsRead = 0;  // sections that came from the file, read one by one
    std::unordered_map<std::string_view, TTwins, TFoldHash, TFoldEqual> FByName;
    bool FChanged = false;
    bool FUnread = false;           // the file was there but was not read
    bool FMissing = false;          // there was no file to read
    mutable QByteArray FDigest;     // of the bytes last read or written; empty until asked for
    // A load or save asks for one section several times running, and for several of its keys:
    // the last section found, and the key lines of the last section asked, are kept. Without
    // them a load of 1,023 + 1,023 records takes 2.2 times the instructions, a save 2.3 times.
    mutable std::string FLastAsked;
    mutable const TSection *FLastFound = nullptr;
    mutable std::vector<TKeyLine> FKeys;
    mutable const TSection *FKeysOf = nullptr;
};

// The value writer of the catalogue save: the value's kind decides.
//  - integer: written when greater than 0, otherwise the key is removed;
//  - flag: always written, "1" or "0";
//  - text: trimmed of bytes 0-32 at both ends; removed when that is "none" in any case of
//    its Latin letters, otherwise written (an empty text leaves the key present and empty).
void WriteIniValue(TProfileFile &file, std::string_view section, std::string_view key, std::int32_t value);
void WriteIniValue(TProfileFile &file, std::string_view section, std::string_view key, bool value);
void WriteIniValue(TProfileFile &file, std::string_view section, std::string_view key, std::string_view value);
inline void WriteIniValue(TProfileFile &file, std::string_view section, std::string_view key,
                          const std::string &value)
{
    WriteIniValue(file, section, key, std::string_view(value));
}
inline void WriteIniValue(TProfileFile &file, std::string_view section, std::string_view key, const char *value)
{
    WriteIniValue(file, section, key, std::string_view(value));
}
// Any other type (a character, a wider integer, a double) is a mistake: refuse it rather
// than let it convert silently to a flag or an integer.
template <class T>
void WriteIniValue(TProfileFile &, std::string_view, std::string_view, T) = delete;
