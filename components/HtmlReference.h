// components/HtmlReference.h — finding an element's page in the HTML 4 reference.
//
// The reference is a folder with one subfolder per category, each holding <element>.html in lower
// case (made at build time from resources/reference/elements.tsv).
#pragma once
#include <QString>
#include <QStringList>

namespace plovane {

// The categories in the order they are tried.
const QStringList& ReferenceCategories();

// The path of the page for word (an element name, any letter case) in the first category that has
// one; empty when none has, or when word is not a plain name of letters and digits.
QString FindReferencePage(const QString& referenceFolder, const QString& word);

}  // namespace plovane
