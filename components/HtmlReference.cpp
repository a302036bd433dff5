/*
 * Maps an element name taken from the user's text to its page in the HTML reference folder. The
 * name is lowered, checked against a plain letters-and-digits pattern, then looked up in each
 * category in turn; the first existing file wins.
 */
#include "components/HtmlReference.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace plovane {

const QStringList& ReferenceCategories() {
    static const QStringList categories{"block", "fontstyle", "forms",  "frames",  "head",
                                        "html",  "lists",     "phrase", "special", "tables"};
    return categories;
}

QString FindReferencePage(const QString& referenceFolder, const QString& word) {
    // The word comes from the user's text: only a plain name may become part of a path.
    const QString name = word.toLower();
    // After lowering, only a-z and 0-9 pass; "TABLE" becomes "table", while "../x", "h1 " or a
    // name with an accented letter yields empty.
    const bool plain = !name.isEmpty() && std::all_of(name.cbegin(), name.cend(), [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
               (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    });
    if (!plain || referenceFolder.isEmpty()) return {};
    const QDir folder(referenceFolder);
    for (const QString& category : ReferenceCategories()) {
        const QString page = folder.filePath(category + QLatin1Char('/') + name + QStringLiteral(".html"));
        // Categories are tried in list order, so an element present in two of them resolves to the
        // earlier one.
        if (QFileInfo(page).isFile()) return page;
    }
    return {};
}

}  // namespace plovane
