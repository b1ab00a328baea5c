#pragma once
// The link templates and the copy to the clipboard, which every window reaches through the
// program context. The templates are the "key=template" lines of the [Links] section of the
// link file beside the catalogue files, named after the executable (ReadLinks). A copy fills a
// template with an item's icon name, name and count (CopyLink), or takes a text built
// elsewhere (PutText); either puts Windows-1251 bytes on the clipboard, at most
// kMaxLinkTextBytes of them.

#include "model/link_template.h"
#include "ui/clipboard.h"

#include <QString>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TLinkService {
public:
    // `folder` is the program's folder, which holds the link file.
    explicit TLinkService(QString folder) : FFolder(std::move(folder)) {}
    TLinkService(const TLinkService &) = delete;
    TLinkService &operator=(const TLinkService &) = delete;

    // Reads the templates from the link file again; a file that cannot be read gives none.
    void ReadLinks();
    // The "key=template" lines, in file order.
    const std::vector<std::string> &Lines() const { return FLinks; }
    // Forgets every template.
    void Clear() { FLinks.clear(); }

    // The clipboard is the system's unless a test puts a stand-in here; `sink` must outlive
    // the service.
    void SetClipboard(TClipboardSink &sink) { FClipboard = &sink; }

    // The template of `key` (FindLinkTemplate's rules), or `fallback` where the file has no
    // line for it or an empty one.
    std::string FindTemplate(std::string_view key, std::string_view fallback = {}) const;

    // Fills the template of `controlName` and puts the text on the clipboard. Throws
    // ELinkTooLong naming the control, without touching the clipboard, when the filled text
    // would be longer than kMaxLinkTextBytes, and EClipboardException when the clipboard
    // cannot be taken.
    void CopyLink(std::string_view controlName, std::string_view iconName, std::string_view itemName,
                  std::string_view count);
    // Puts a ready Windows-1251 text on the clipboard, with CopyLink's bound and errors;
    // `name` names what was copied in ELinkTooLong.
    void PutText(const std::string &cp1251, std::string_view name = {});

private:
    QString FFolder;
    std::vector<std::string> FLinks; // "key=template" lines of the Links section, in file order
    TQtClipboard FQtClipboard;
    TClipboardSink *FClipboard = &FQtClipboard;
};
