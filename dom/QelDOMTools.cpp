#include "dom/QelDOMTools.h"

#include <QUrl>

#include "dom/QelColorText.h"
#include "dom/QelHTMLText.h"
#include "engine/EngineBridge.h"
#include "platform/Errors.h"
#include "platform/Prompter.h"

namespace plovane {

namespace {

const QString kTagName = QStringLiteral("tagName");

DomRef SelectionOf(const DomRef& document) { return document.Ref(QStringLiteral("selection")); }

QString SelectionType(const DomRef& document) { return SelectionOf(document).Text(QStringLiteral("type")); }

DomRef Item(const DomRef& collection, int index) {
    return collection.Call(QStringLiteral("item"), {index}).ToRef();
}

// The engine behind a present reference.
EngineBridge& BridgeOf(const DomRef& element) {
    if (!element || !element.Engine()) throw EngineError(QStringLiteral("The element reference is empty."));
    return *element.Engine();
}

int Length(const DomRef& collection) { return int(collection.Get(QStringLiteral("length")).ToInt()); }

DomRef Tags(const DomRef& scope, const QString& tag) {
    return scope.Ref(QStringLiteral("all")).Call(QStringLiteral("tags"), {tag}).ToRef();
}

// Walks the body with a text range by unit; `visit` gets each unit's text.
template <typename Visit>
void WalkUnits(const DomRef& document, const QString& unit, Visit visit) {
    const DomRef range = document.Ref(QStringLiteral("body")).Call(QStringLiteral("createTextRange")).ToRef();
    range.Call(QStringLiteral("collapse"), {true});
    while (range.Call(QStringLiteral("expand"), {unit}).ToBool()) {
        visit(range.Text(QStringLiteral("text")));
        if (range.Call(QStringLiteral("move"), {unit}).ToInt() == 0) break;  // the end: no endless walk
    }
}

bool IsAsciiLetter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

}  // namespace

bool HasTagName(const DomRef& element, const QString& tag) {
    return element && element.Text(kTagName).compare(tag, Qt::CaseInsensitive) == 0;
}

QString GetAttr(const DomRef& element, const QString& name) {
    return element.Call(QStringLiteral("getAttribute"), {name, 2}).ToString();
}

void SetAttr(const DomRef& element, const QString& name, const QString& value) {
    if (value.isEmpty())
        RemoveAttr(element, name);
    else
        element.Call(QStringLiteral("setAttribute"), {name, value, 0});
}

void RemoveAttr(const DomRef& element, const QString& name) {
    element.Call(QStringLiteral("removeAttribute"), {name, 0});
}

void SetBoolAttr(const DomRef& element, const QString& name, bool on) {
    if (on)
        element.Call(QStringLiteral("setAttribute"), {name, name.toLower(), 0});
    else
        RemoveAttr(element, name);
}

void RemoveElement(const DomRef& element) { element.Call(QStringLiteral("removeNode"), {true}); }

QString GetStyleOrAttr(const DomRef& element, const QString& attributeName, const QString& styleName) {
    const QString style = GetAttr(element.Ref(QStringLiteral("style")), styleName);
    return style.isEmpty() ? GetAttr(element, attributeName) : style;
}

void SetWidth(const DomRef& element, const QString& width) {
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

void FreezeSize(const DomRef& element) {
    SetSize(element, element.Text(QStringLiteral("offsetWidth")),
            element.Text(QStringLiteral("offsetHeight")));
}

void FocusBody(const DomRef& document) { document.Ref(QStringLiteral("body")).Call(QStringLiteral("focus")); }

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
    r.right = r.left + qint32(element.Get(QStringLiteral("offsetWidth")).ToInt());
    r.bottom = r.top + qint32(element.Get(QStringLiteral("offsetHeight")).ToInt());
    return r;
}

DomRef TableOfElement(const DomRef& element) {
    if (!element) return DomRef();
    if (HasTagName(element, QStringLiteral("TABLE"))) return element;
    if (HasTagName(element, QStringLiteral("TD")) || HasTagName(element, QStringLiteral("TR")))
        return AncestorWithTag(element, QStringLiteral("TABLE"));
    return DomRef();
}

void FreezeCellSizes(const DomRef& table) {
    EngineBridge& engine = BridgeOf(table);
    engine.Invoke(QStringLiteral("freezeCellSizes(%1)").arg(engine.Encode(table)));
}

namespace {

// The engine's border test from item `first` on: kind, the number of cells, then the index and
// direction of each cell whose direction is not (0, 0).
TableBorder ReadBorderTest(const QList<DomValue>& answer, int first, QList<QPoint>& directions) {
    const int count = int(qBound(qint64(0), answer.value(first + 1).ToInt(), qint64(1) << 24));
    directions = QList<QPoint>(count, QPoint(0, 0));
    for (int i = first + 2; i + 2 < answer.size(); i += 3) {
        const qint64 index = answer.at(i).ToInt();
        if (index >= 0 && index < count)
            directions[index] = QPoint(int(answer.at(i + 1).ToInt()), int(answer.at(i + 2).ToInt()));
    }
    switch (answer.value(first).ToInt()) {
        case 1:
            return TableBorder::RowBorder;
        case 2:
            return TableBorder::ColumnBorder;
        default:
            return TableBorder::NoBorder;
    }
}

}  // namespace

TableBorder TableBorderHitTest(const DomRef& table, QPoint point, QList<QPoint>& directions) {
    EngineBridge& engine = BridgeOf(table);
    const QList<DomValue> answer = engine.InvokeList(QStringLiteral("tableBorderHitTest(%1,%2,%3)")
                                                         .arg(engine.Encode(table))
                                                         .arg(point.x())
                                                         .arg(point.y()));
    return ReadBorderTest(answer, 0, directions);
}

TableBorderHit TableBorderAt(const DomRef& document, QPoint point) {
    const QList<DomValue> answer =
        BridgeOf(document).InvokeList(QStringLiteral("tableBorderAt(%1,%2)").arg(point.x()).arg(point.y()));
    TableBorderHit hit;
    hit.table = answer.value(0).ToRef();
    if (hit.table) hit.kind = ReadBorderTest(answer, 1, hit.directions);
    return hit;
}

QList<QSize> CellSizes(const DomRef& table) {
    EngineBridge& engine = BridgeOf(table);
    const QList<DomValue> answer =
        engine.InvokeList(QStringLiteral("cellSizes(%1)").arg(engine.Encode(table)));
    QList<QSize> sizes;
    for (int i = 0; i + 1 < answer.size(); i += 2)
        sizes << QSize(int(answer.at(i).ToInt()), int(answer.at(i + 1).ToInt()));
    return sizes;
}

void SetCellSizes(const DomRef& table, const QList<QSize>& sizes) {
    EngineBridge& engine = BridgeOf(table);
    QStringList numbers;
    for (const QSize& size : sizes)
        numbers << QString::number(size.width()) << QString::number(size.height());
    engine.Invoke(
        QStringLiteral("setCellSizes(%1,[%2])").arg(engine.Encode(table), numbers.join(QLatin1Char(','))));
}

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
    range.Call(QStringLiteral("moveToElementText"), {element});
    range.Call(QStringLiteral("select"));
}

void DeleteControlSelection(const DomRef& document) {
    if (SelectionType(document).compare(QLatin1String("control"), Qt::CaseInsensitive) == 0)
        SelectionOf(document).Call(QStringLiteral("clear"));
}

void PasteHTMLAtSelection(const DomRef& document, const QString& html) {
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
    for (const QString& command : commands) document.Call(QStringLiteral("execCommand"), {command});
    for (const QString& command : commands)
        if (document.Call(QStringLiteral("queryCommandState"), {command}).ToBool())
            document.Call(QStringLiteral("execCommand"), {command});
}

QString DocumentFilePath(const DomRef& document) {
    const QUrl address(document.Ref(QStringLiteral("location")).Text(QStringLiteral("href")));
    if (!address.isLocalFile() || address.path().endsWith(QLatin1Char('/'))) return QString();
    return address.toLocalFile();
}

DomRef DocumentHead(const DomRef& document) {
    const DomRef head = Item(Tags(document, QStringLiteral("HEAD")), 0);
    if (!head) RaiseMessage(QStringLiteral("DOM does not have a head."));
    return head;
}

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
    QList<DomRef> found;
    const int count = Length(list);
    for (int i = 0; i < count; ++i) {
        const DomRef item = Item(list, i);
        if (GetAttr(item, attributeName).compare(key, Qt::CaseInsensitive) == 0) found << item;
    }
    // The charset a content-type META declares counts only within the page's first 1024 bytes, so
    // that META keeps its place, and a new one goes first in the head.
    const bool declaresCharset = key.compare(QLatin1String("content-type"), Qt::CaseInsensitive) == 0;
    if (declaresCharset && !content.isEmpty() && !found.isEmpty()) {
        SetAttr(found.takeFirst(), QStringLiteral("content"), content);
        for (const DomRef& item : found) item.Call(QStringLiteral("removeNode"));
        return;
    }
    for (const DomRef& item : found) item.Call(QStringLiteral("removeNode"));
    if (content.isEmpty()) return;
    const DomRef meta = CreateMeta(document, attributeName, key, content);
    if (declaresCharset)
        head.Call(QStringLiteral("insertAdjacentElement"), {QStringLiteral("afterBegin"), meta});
    else
        head.Call(QStringLiteral("appendChild"), {meta});
}

DomRef CreateMeta(const DomRef& document, const QString& attributeName, const QString& key,
                  const QString& content) {
    const DomRef meta = document.Call(QStringLiteral("createElement"), {QStringLiteral("META")}).ToRef();
    SetAttr(meta, attributeName, key);
    SetAttr(meta, QStringLiteral("content"), content);
    return meta;
}

void ToggleScript(const DomRef& document, const QString& identifier, const QString& code) {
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
        if (!text.isEmpty() && IsAsciiLetter(text.at(0))) ++words;
    });
    return words;
}

int CountWordCharacters(const DomRef& document) {
    int characters = 0;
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
    for (int i = 0; i < count; ++i) {
        const DomRef image = Item(images, i);
        // A picture from the network is not fetched to be counted; one that cannot be read adds nothing.
        if (!QUrl(image.Text(QStringLiteral("src"))).isLocalFile()) continue;
        const qint64 size = image.Get(QStringLiteral("fileSize")).ToString().toLongLong();
        if (size > 0) total += size;
    }
    return total;
}

}  // namespace plovane
