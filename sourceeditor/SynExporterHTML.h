// sourceeditor/SynExporterHTML.h — the editor's text as an HTML page in the colours and font styles
// its highlighting shows.
#pragma once
#include <QString>

namespace plovane {

class TSynEdit;

// A page titled "Untitled" with the text in "Courier New", HTML font size 3, no background colour;
// each run of one style is a SPAN of a class whose rule, in the page's head, gives its colour and
// font style. "&", "<" and ">" are escaped.
QString ExportHighlightedHtml(TSynEdit& editor);

}  // namespace plovane
