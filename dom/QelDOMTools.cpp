/*
 * Wraps the engine's script-style DOM calls on the live design document into plain functions:
 * attributes and sizes, page geometry, table border hit testing, selection edits, META and script
 * handling, and word and image counts. The functions work through DomRef's Ref, Text, Get, Call
 * and Put, naming DOM properties and methods as strings that the engine resolves at run time.
 * Empty attribute text stands for an absent attribute: SetAttr turns an empty value into a
 * removal, so ClearSize and SetMeta do their removals by passing empty strings. The selection
 * helpers read the selection type first and build a range from it.
 */
#include "dom/QelDOMTools.h"

#include <QUrl>

#include "dom/QelColorText.h"
#include "dom/QelHTMLText.h"
#include "platform/Errors.h"
#include "platform/Prompter.h"

namespace plovane {

namespace {

const QString kTagName = QStringLiteral("tagName");

// Reads the property as trimmed text and parses it as an integer, so " 3 " still counts as 3. Text
// that is not a whole number, such as an empty value or "50%", gives the fallback.
int IntOr(const DomValue& value, int fallback) {
    bool ok = false;
    const int number = value.ToString().trimmed().toInt(&ok);
    return ok ? number : fallback;
}

DomRef SelectionOf(const DomRef& document) { return document.Ref(QStringLiteral("selection")); }

QString SelectionType(const DomRef& document) { return SelectionOf(document).Text(QStringLiteral("type")); }

DomRef Item(const DomRef& collection, int index) {
    return collection.Call(QStringLiteral("item"), {index}).ToRef();
}

int Length(const DomRef& collection) { return int(collection.Get(QStringLiteral("length")).ToInt()); }

// Goes through the scope's all collection and its tags method, so the search covers every
// descendant with that tag name, not only the direct children.
DomRef Tags(const DomRef& scope, const QString& tag) {
    return scope.Ref(QStringLiteral("all")).Call(QStringLiteral("tags"), {tag}).ToRef();
}

// Walks the body with a text range by unit; `visit` gets each unit's text.
template <typename Visit>
void WalkUnits(const DomRef& document, const QString& unit, Visit visit) {
    const DomRef range = document.Ref(QStringLiteral("body")).Call(QStringLiteral("createTextRange")).ToRef();
    // Collapsing to the start makes the first expand cover the body's first unit.
    range.Call(QStringLiteral("collapse"), {true});
    // expand answers false when there is no unit to grow into, so an empty body ends the walk
    // before visit is ever called.
    while (range.Call(QStringLiteral("expand"), {unit}).ToBool()) {
        visit(range.Text(QStringLiteral("text")));
        if (range.Call(QStringLiteral("move"), {unit}).ToInt() == 0) break;  // the end: no endless walk
    }
}

// Only the 26 plain Latin letters in either case count. An accented letter, a digit or a quote
// mark does not, and this decides what CountWords takes as a word.
bool IsAsciiLetter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

}  // namespace

bool HasTagName(const DomRef& element, const QString& tag) {
    // The comparison ignores case, so "td" matches an element whose tagName is "TD". An empty
    // element short-circuits before its tagName is read.
    return element && element.Text(kTagName).compare(tag, Qt::CaseInsensitive) == 0;
}

QString GetAttr(const DomRef& element, const QString& name) {
    return element.Call(QStringLiteral("getAttribute"), {name, 2}).ToString();
}

void SetAttr(const DomRef& element, const QString& name, const QString& value) {
    // Sending the empty value to RemoveAttr keeps the rule that empty text means no attribute,
    // instead of writing an attribute whose value is empty.
    if (value.isEmpty())
        RemoveAttr(element, name);
    else
        element.Call(QStringLiteral("setAttribute"), {name, value, 0});
}

void RemoveAttr(const DomRef& element, const QString& name) {
    element.Call(QStringLiteral("removeAttribute"), {name, 0});
}

void RemoveElement(const DomRef& element) { element.Call(QStringLiteral("removeNode"), {true}); }

QString GetStyleOrAttr(const DomRef& element, const QString& attributeName, const QString& styleName) {
    // An inline style value wins whenever it is non-empty. Example: style width "50%" with
    // attribute width "200" gives "50%"; with no style width it gives "200".
    const QString style = GetAttr(element.Ref(QStringLiteral("style")), styleName);
    return style.isEmpty() ? GetAttr(element, attributeName) : style;
}

void SetWidth(const DomRef& element, const QString& width) {
    // The attribute is written first and the inline style's Width removed afterwards, because an
    // inline style value outranks the attribute when the page renders, and the new width would
    // otherwise not show.
    SetAttr(element, QStringLiteral("Width"), width);
    RemoveAttr(element.Ref(QStringLiteral("style")), QStringLiteral("Width"));
}

void SetHeight(const DomRef& element, const QString& height) {
    SetAttr(element, QStringLiteral("Height"), height);
    RemoveAttr(element.Ref(QStringLiteral("style")), QStringLiteral("Height"));
}

void SetSize(const DomRef& element, const QString& width, const QString& height) {
    SetWidth(element, width);
    SetHeight(element, height);
}

void ClearSize(const DomRef& element) { SetSize(element, QString(), QString()); }

// Writes the rendered offset size back as attributes, so an element sized by its content or by a
// percentage keeps its present pixel size from then on. The offsets are plain integers and are
// written without a unit.
void FreezeSize(const DomRef& element) {
    SetSize(element, element.Text(QStringLiteral("offsetWidth")),
            element.Text(QStringLiteral("offsetHeight")));
}

void FocusBody(const DomRef& document) { document.Ref(QStringLiteral("body")).Call(QStringLiteral("focus")); }

// Sums offsetLeft up the offsetParent chain until it ends, which gives the left edge relative to
// the page rather than to the nearest positioned ancestor. Example: offsetLeft 10 inside a parent
// at 100 gives 110.
int AbsoluteLeft(const DomRef& element) {
    int sum = 0;
    for (DomRef e = element; e; e = e.Ref(QStringLiteral("offsetParent")))
        sum += int(e.Get(QStringLiteral("offsetLeft")).ToInt());
    return sum;
}

int AbsoluteTop(const DomRef& element) {
    int sum = 0;
    for (DomRef e = element; e; e = e.Ref(QStringLiteral("offsetParent")))
        sum += int(e.Get(QStringLiteral("offsetTop")).ToInt());
    return sum;
}

ElementRectangle ElementRect(const DomRef& element) {
    ElementRectangle r;
    r.left = AbsoluteLeft(element);
    r.top = AbsoluteTop(element);
    // right and bottom are the top-left corner plus the offset size: an element at left 110 with
    // offsetWidth 40 gets right 150.
    r.right = r.left + qint32(element.Get(QStringLiteral("offsetWidth")).ToInt());
    r.bottom = r.top + qint32(element.Get(QStringLiteral("offsetHeight")).ToInt());
    return r;
}

DomRef TableOfElement(const DomRef& element) {
    // Any other element, including a paragraph inside a cell, gives an empty reference. Only the
    // TABLE, TD and TR tags are recognised, and a cell's table is its nearest TABLE ancestor.
    if (!element) return DomRef();
    if (HasTagName(element, QStringLiteral("TABLE"))) return element;
    if (HasTagName(element, QStringLiteral("TD")) || HasTagName(element, QStringLiteral("TR")))
        return AncestorWithTag(element, QStringLiteral("TABLE"));
    return DomRef();
}

void FreezeCellSizes(const DomRef& table) {
    // The table is frozen before the cells are measured, so the table keeps its present overall
    // size while the cells get fixed sizes.
    FreezeSize(table);
    // pad is the padding on both sides, plus 2 when there is a border. An unset cellPadding counts
    // as 1, and an unset border counts as a border. Example: cellPadding 3 with border 1 gives
    // 2*3+2 = 8, so a cell 108 wide is written as width 100. Only the width is reduced by pad; the
    // height is written as measured.
    int pad = 2 * IntOr(table.Get(QStringLiteral("cellPadding")), 1);
    if (IntOr(table.Get(QStringLiteral("border")), 1) > 0) pad += 2;
    const DomRef cells = table.Ref(QStringLiteral("cells"));
    const int count = Length(cells);
    // Every cell is measured before the first one changes, so no change moves another's measure.
    QList<std::pair<qint64, qint64>> sizes;
    for (int i = 0; i < count; ++i) {
        const DomRef cell = Item(cells, i);
        sizes.append({cell.Get(QStringLiteral("offsetWidth")).ToInt() - pad,
                      cell.Get(QStringLiteral("offsetHeight")).ToInt()});
    }
    for (int i = 0; i < count; ++i)
        SetSize(Item(cells, i), QString::number(sizes.at(i).first), QString::number(sizes.at(i).second));
}

// Turns the client point into page coordinates by adding the body's scroll offsets, then tests it
// against every cell's rectangle, widened by cellSpacing (2 when unset). The first pass marks row
// borders: the point lies within s pixels above a cell's top or below its bottom. The second pass
// marks column borders the same way, left and right. Example: with s 2, a cell whose bottom is 50
// and y 51 gives that cell y +1 and RowBorder.
TableBorder TableBorderHitTest(const DomRef& table, QPoint point, QList<QPoint>& directions) {
    const DomRef cells = table.Ref(QStringLiteral("cells"));
    const int count = Length(cells);
    // Every cell starts at (0,0), so the list holds one entry per cell, even for cells the point
    // does not touch.
    directions = QList<QPoint>(count, QPoint(0, 0));
    const int s = IntOr(table.Get(QStringLiteral("cellSpacing")), 2);
    const DomRef body = table.Ref(QStringLiteral("document")).Ref(QStringLiteral("body"));
    const int x = point.x() + int(body.Get(QStringLiteral("scrollLeft")).ToInt());
    const int y = point.y() + int(body.Get(QStringLiteral("scrollTop")).ToInt());
    QList<ElementRectangle> rects;
    for (int j = 0; j < count; ++j) rects << ElementRect(Item(cells, j));

    TableBorder kind = TableBorder::NoBorder;
    for (int j = 0; j < count; ++j) {
        const ElementRectangle& r = rects.at(j);
        if (r.top - s <= y && y <= r.top) {
            directions[j].setY(-1);
            kind = TableBorder::RowBorder;
        }
        if (r.bottom <= y && y <= r.bottom + s) {
            directions[j].setY(1);
            kind = TableBorder::RowBorder;
        }
    }
    bool corner = false;
    // Every cell near the column edge gets its x direction, so both sides of one border are marked
    // together: the cell on the left gets +1 and the cell on the right gets -1. A point near a row
    // and a column edge at once stops the search and counts as neither.
    for (int j = 0; j < count && !corner; ++j) {
        const ElementRectangle& r = rects.at(j);
        for (const int side : {1, -1}) {
            const bool near =
                side > 0 ? (r.right <= x && x <= r.right + s) : (r.left - s <= x && x <= r.left);
            if (!near) continue;
            if (kind == TableBorder::RowBorder) {  // near a row and a column border at once
                kind = TableBorder::NoBorder;
                corner = true;
                break;
            }
            directions[j].setX(side);
            kind = TableBorder::ColumnBorder;
        }
    }
    // Also clears the directions set in the row pass, so a corner or a miss leaves every cell at
    // (0,0).
    if (kind == TableBorder::NoBorder) directions.fill(QPoint(0, 0));
    return kind;
}

// For a caret or text selection, the range is collapsed and its parent element is taken, so a
// selection that spans several elements still gives one element. For a control selection, the
// range's commonParentElement is taken. Any other selection type gives an empty reference.
DomRef SelectionElement(const DomRef& document) {
    const QString type = SelectionType(document);
    if (type.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0 ||
        type.compare(QLatin1String("Text"), Qt::CaseInsensitive) == 0) {
        const DomRef range = SelectionOf(document).Call(QStringLiteral("createRange")).ToRef();
        range.Call(QStringLiteral("collapse"));
        return range.Call(QStringLiteral("parentElement")).ToRef();
    }
    if (type.compare(QLatin1String("Control"), Qt::CaseInsensitive) == 0) {
        const DomRef range = SelectionOf(document).Call(QStringLiteral("createRange")).ToRef();
        return range.Call(QStringLiteral("commonParentElement")).ToRef();
    }
    return DomRef();
}

// Starts at the element itself, so an element that already has the tag is returned unchanged. When
// no ancestor has the tag, the walk runs off the top and the result is empty.
DomRef AncestorWithTag(const DomRef& element, const QString& tag) {
    DomRef e = element;
    while (e && !HasTagName(e, tag)) e = e.Ref(QStringLiteral("parentElement"));
    return e;
}

DomRef SelectionAncestorWithTag(const DomRef& document, const QString& tag) {
    return AncestorWithTag(SelectionElement(document), tag);
}

void SelectElement(const DomRef& element) {
    const DomRef range = element.Ref(QStringLiteral("document"))
                             .Ref(QStringLiteral("body"))
                             .Call(QStringLiteral("createTextRange"))
                             .ToRef();
    // Moving a body text range onto the element's text before selecting makes the visible
    // selection cover exactly that element's content.
    range.Call(QStringLiteral("moveToElementText"), {element});
    range.Call(QStringLiteral("select"));
}

void DeleteControlSelection(const DomRef& document) {
    if (SelectionType(document).compare(QLatin1String("control"), Qt::CaseInsensitive) == 0)
        SelectionOf(document).Call(QStringLiteral("clear"));
}

void PasteHTMLAtSelection(const DomRef& document, const QString& html) {
    // A control selection is cleared first, so the range created next comes from what remains once
    // the control is gone.
    DeleteControlSelection(document);
    try {
        SelectionOf(document)
            .Call(QStringLiteral("createRange"))
            .ToRef()
            .Call(QStringLiteral("pasteHTML"), {html});
    } catch (const EngineError&) {
        ShowMessageBox(QStringLiteral("Can not paste HTML code into the current location."),
                       MessageFlags::Information);
    }
}

namespace {
// Only a text selection changes. Its HTMLText, markup included, goes through change, is pasted
// back over the range, and the range is reselected. A caret or control selection is left as it is.
void ChangeSelectionCase(const DomRef& document, QString (*change)(const QString&)) {
    if (SelectionType(document).compare(QLatin1String("Text"), Qt::CaseInsensitive) != 0) return;
    const DomRef range = SelectionOf(document).Call(QStringLiteral("createRange")).ToRef();
    range.Call(QStringLiteral("pasteHTML"), {change(range.Text(QStringLiteral("HTMLText")))});
    range.Call(QStringLiteral("select"));
}
}  // namespace

void UpperCaseSelection(const DomRef& document) { ChangeSelectionCase(document, &UpperCaseHtml); }

void LowerCaseSelection(const DomRef& document) { ChangeSelectionCase(document, &LowerCaseHtml); }

void ClearBoldItalicUnderline(const DomRef& document) {
    const QStringList commands = {QStringLiteral("Bold"), QStringLiteral("Italic"),
                                  QStringLiteral("Underline")};
    // The first pass runs each command once without looking, which toggles it. The second pass
    // runs it again wherever the style is still on. Either way the selection ends with none of the
    // three: an unstyled selection is turned on and then off, and a fully styled one is turned off
    // at once.
    for (const QString& command : commands) document.Call(QStringLiteral("execCommand"), {command});
    for (const QString& command : commands)
        if (document.Call(QStringLiteral("queryCommandState"), {command}).ToBool())
            document.Call(QStringLiteral("execCommand"), {command});
}

QString DocumentFilePath(const DomRef& document) {
    const QUrl address(document.Ref(QStringLiteral("location")).Text(QStringLiteral("href")));
    // An address that is not a local file counts as having no file, and so does a folder address
    // whose path ends in "/". Otherwise the decoded local path is returned.
    if (!address.isLocalFile() || address.path().endsWith(QLatin1Char('/'))) return QString();
    return address.toLocalFile();
}

DomRef DocumentHead(const DomRef& document) {
    // Takes the first HEAD found under the all collection. When there is none, RaiseMessage
    // receives the message given in the header.
    const DomRef head = Item(Tags(document, QStringLiteral("HEAD")), 0);
    if (!head) RaiseMessage(QStringLiteral("DOM does not have a head."));
    return head;
}

// Joins, with commas, the trimmed content of every META whose attributeName value matches key,
// ignoring case. An empty result gives fallback. Example: two META name="keywords" elements with
// content " a " and "b" give "a,b".
QString GetMeta(const DomRef& document, const QString& key, const QString& fallback,
                const QString& attributeName) {
    const DomRef list = Tags(DocumentHead(document), QStringLiteral("META"));
    QString result;
    const int count = Length(list);
    for (int i = 0; i < count; ++i) {
        const DomRef item = Item(list, i);
        if (GetAttr(item, attributeName).compare(key, Qt::CaseInsensitive) != 0) continue;
        if (!result.isEmpty()) result += QLatin1Char(',');
        result += GetAttr(item, QStringLiteral("content")).trimmed();
    }
    result = result.trimmed();
    return result.isEmpty() ? fallback : result;
}

void SetMeta(const DomRef& document, const QString& key, const QString& content,
             const QString& attributeName) {
    const DomRef head = DocumentHead(document);
    const DomRef list = Tags(head, QStringLiteral("META"));
    // Walks backwards, so removing an item never shifts the items not yet visited.
    for (int i = Length(list) - 1; i >= 0; --i) {
        const DomRef item = Item(list, i);
        if (GetAttr(item, attributeName).compare(key, Qt::CaseInsensitive) == 0)
            item.Call(QStringLiteral("removeNode"));
    }
    // An empty content stops after the removal, so passing "" deletes the key outright.
    if (content.isEmpty()) return;
    head.Call(QStringLiteral("appendChild"), {CreateMeta(document, attributeName, key, content)});
}

DomRef CreateMeta(const DomRef& document, const QString& attributeName, const QString& key,
                  const QString& content) {
    // The META is created detached from the document; the caller decides where it goes.
    const DomRef meta = document.Call(QStringLiteral("createElement"), {QStringLiteral("META")}).ToRef();
    SetAttr(meta, attributeName, key);
    SetAttr(meta, QStringLiteral("content"), content);
    return meta;
}

void ToggleScript(const DomRef& document, const QString& identifier, const QString& code) {
    // The identifier is the script element's id. A new script goes right after the selection's
    // element, and its text starts with a newline. When the script is present, a Yes answer
    // removes it and a No leaves it in place.
    const DomRef existing = document.Call(QStringLiteral("getElementById"), {identifier}).ToRef();
    if (!existing) {
        const DomRef script =
            document.Call(QStringLiteral("createElement"), {QStringLiteral("SCRIPT")}).ToRef();
        script.Put(QStringLiteral("text"), QStringLiteral("\n") + code);
        script.Put(QStringLiteral("id"), identifier);
        script.Put(QStringLiteral("language"), QStringLiteral("JavaScript"));
        SelectionElement(document).Call(QStringLiteral("insertAdjacentElement"),
                                        {QStringLiteral("AfterEnd"), script});
        return;
    }
    if (ConfirmYesNo(
            QStringLiteral("This script is already contained in the page. Would you like to remove it?")))
        RemoveElement(existing);
}

// Gives the zero-based position among the document's map elements of the first one whose name
// matches, ignoring case, or -1 when none matches.
int MapIndexByName(const DomRef& document, const QString& mapName) {
    const DomRef maps = Tags(document, QStringLiteral("map"));
    const int count = Length(maps);
    for (int i = 0; i < count; ++i)
        if (Item(maps, i).Text(QStringLiteral("name")).compare(mapName, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QColor PageColor(const DomRef& document) { return HtmlTextToColor(document.Text(QStringLiteral("bgColor"))); }

void SetPageColor(const DomRef& document, const QColor& colour) {
    document.Put(QStringLiteral("bgColor"), ColorToHtmlText(colour));
}

int CountWords(const DomRef& document) {
    int words = 0;
    WalkUnits(document, QStringLiteral("Word"), [&](const QString& text) {
        // A word unit counts only when its text starts with an ASCII letter, so number and
        // punctuation units are skipped.
        if (!text.isEmpty() && IsAsciiLetter(text.at(0))) ++words;
    });
    return words;
}

int CountWordCharacters(const DomRef& document) {
    int characters = 0;
    // Adds the full text length of every word unit, whatever characters the unit holds, whether it
    // starts with a letter or not.
    WalkUnits(document, QStringLiteral("Word"), [&](const QString& text) { characters += int(text.size()); });
    return characters;
}

int CountSentences(const DomRef& document) {
    int sentences = 0;
    WalkUnits(document, QStringLiteral("Sentence"), [&](const QString&) { ++sentences; });
    return sentences;
}

qint64 TotalImageBytes(const DomRef& document) {
    const DomRef images = document.Ref(QStringLiteral("images"));
    qint64 total = 0;
    const int count = Length(images);
    for (int i = 0; i < count; ++i)
        total += Item(images, i).Get(QStringLiteral("fileSize")).ToString().toLongLong();
    return total;
}

}  // namespace plovane
