/*
 * Keeps the link templates in memory and turns them into clipboard text. Lookups find nothing
 * until ReadLinks has run; CopyLink fills a template and ends in PutText, the single place that
 * writes to the clipboard.
 */
#include "ui/link_service.h"

#include "storage/profile_file.h"

#include <QCoreApplication>
#include <QDir>

void TLinkService::ReadLinks()
{
    const QString path = QDir(FFolder).filePath(LinkFileName(QCoreApplication::applicationFilePath()));
    FLinks = TProfileFile(path).ListLines("Links");
}

std::string TLinkService::FindTemplate(std::string_view key, std::string_view fallback) const
{
    std::string found = FindLinkTemplate(FLinks, key);
    return found.empty() ? std::string(fallback) : found;
}

void TLinkService::CopyLink(std::string_view controlName, std::string_view iconName, std::string_view itemName,
                            std::string_view count)
{
    std::string text;
    try {
        text = FillLinkTemplate(FindLinkTemplate(FLinks, controlName), iconName, itemName, count);
    } catch (const ELinkTooLong &) {
        // Thrown anew so that the error carries the name of the control.
        throw ELinkTooLong(controlName); // the clipboard keeps what it holds
    }
    PutText(text, controlName);
}

void TLinkService::PutText(const std::string &cp1251, std::string_view name)
{
    // Counted in bytes; a text of exactly the limit still passes.
    if (cp1251.size() > kMaxLinkTextBytes)
        throw ELinkTooLong(name);
    FClipboard->PutText(cp1251);
}
