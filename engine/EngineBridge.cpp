/*
 * Carries values and element references between C++ and engine.js, which runs in the page's
 * application world. A DomRef forwards to its owning EngineBridge. The bridge builds a
 * PlovaneEngine.get/put/call expression, quoting names and encoding arguments as JavaScript
 * literals. Evaluate runs it inside a local event loop, and the {v} or {e} answer is decoded back
 * into a DomValue. Each reference holds a shared Slot stamped with the bridge's Generation: when a
 * Slot is destroyed its handle is queued in PendingRelease and sent with the next call, and
 * NewGeneration drops that queue and invalidates every older reference.
 */
#include "engine/EngineBridge.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonValue>
#include <QScopeGuard>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <cmath>

#include "platform/Errors.h"

namespace plovane {

// The page-side handle is released only while the bridge still exists; Release also ignores a Slot
// from an earlier generation.
struct DomRef::Slot {
    QPointer<EngineBridge> Bridge;
    int Handle = 0;
    quint64 Generation = 0;
    ~Slot() {
        if (Bridge) Bridge->Release(Handle, Generation);
    }
};

// ---- DomRef ------------------------------------------------------------------------------------

namespace {

// An empty reference is reported before a bridge that has gone, since an empty ref also gives a
// null Engine.
EngineBridge& BridgeOf(const DomRef& ref) {
    EngineBridge* bridge = ref.Engine();
    if (ref.IsEmpty()) throw EngineError("The element reference is empty.");
    if (!bridge) throw EngineError("The engine of this element no longer exists.");
    return *bridge;
}

}  // namespace

DomValue DomRef::Get(const QString& name) const { return BridgeOf(*this).Get(*this, name); }

void DomRef::Put(const QString& name, const DomValue& value) const {
    BridgeOf(*this).Put(*this, name, value);
}

DomValue DomRef::Call(const QString& name, const QList<DomValue>& arguments) const {
    return BridgeOf(*this).Call(*this, name, arguments);
}

// An object property reads as "[object]" and an Empty value as an empty string.
QString DomRef::Text(const QString& name) const { return Get(name).ToString(); }

DomRef DomRef::Ref(const QString& name) const { return Get(name).ToRef(); }

// Two empty references count as the same and an empty one never matches a non-empty one. Otherwise
// bridge, handle and generation must all match, so the same handle number from a replaced document
// compares different.
bool DomRef::SameAs(const DomRef& other) const {
    if (IsEmpty() || other.IsEmpty()) return IsEmpty() == other.IsEmpty();
    return Target->Bridge == other.Target->Bridge && Target->Handle == other.Target->Handle &&
           Target->Generation == other.Target->Generation;
}

EngineBridge* DomRef::Engine() const { return Target ? Target->Bridge.data() : nullptr; }

int DomRef::Handle() const { return Target ? Target->Handle : 0; }

// ---- DomValue ----------------------------------------------------------------------------------

QString DomValue::ToString() const {
    switch (Type) {
        case Kind::Empty:
            return QString();
        case Kind::Bool:
            return Scalar.toBool() ? "true" : "false";
        case Kind::Integer:
            return QString::number(Scalar.toLongLong());
        case Kind::Number:
            // Fifteen significant digits print 0.1 as "0.1" rather than its full binary expansion.
            return QString::number(Scalar.toDouble(), 'g', 15);
        case Kind::Text:
            return Scalar.toString();
        case Kind::Object:
            return "[object]";
    }
    return QString();
}

qint64 DomValue::ToInt() const {
    switch (Type) {
        case Kind::Bool:
            return Scalar.toBool() ? 1 : 0;
        case Kind::Integer:
            return Scalar.toLongLong();
        case Kind::Number:
            // Truncates toward zero: -2.7 gives -2.
            return qint64(std::trunc(Scalar.toDouble()));
        case Kind::Text: {
            // Reads only a leading integer: " -12px " trims to "-12px", the scan stops at index 3,
            // and the result is -12. "px" or a lone "-" gives 0.
            const QString text = Scalar.toString().trimmed();
            int end = 0;
            if (end < text.size() && (text[end] == '-' || text[end] == '+')) ++end;
            while (end < text.size() && text[end].isDigit()) ++end;
            return text.left(end).toLongLong();
        }
        default:
            return 0;
    }
}

double DomValue::ToNumber() const {
    if (Type == Kind::Number) return Scalar.toDouble();
    if (Type == Kind::Text) {
        bool ok = false;
        // Whole numeric text such as "1.5" gives 1.5; "12px" fails here and falls back to ToInt's
        // 12.
        const double v = Scalar.toString().trimmed().toDouble(&ok);
        return ok ? v : double(ToInt());
    }
    return double(ToInt());
}

bool DomValue::ToBool() const {
    switch (Type) {
        case Kind::Bool:
            return Scalar.toBool();
        case Kind::Integer:
        case Kind::Number:
            // NaN is unequal to 0, so a NaN Number is true.
            return ToNumber() != 0;
        case Kind::Text:
            // Any non-empty text is true, including "false" and "0".
            return !Scalar.toString().isEmpty();
        case Kind::Object:
            return true;
        default:
            return false;
    }
}

// A reference has no scalar form, so it gives an invalid QVariant.
QVariant DomValue::ToVariant() const { return Type == Kind::Object ? QVariant() : Scalar; }

// ---- EngineBridge ------------------------------------------------------------------------------

EngineBridge::EngineBridge(QWebEnginePage* page, QObject* parent) : QObject(parent), Page(page) {
    // Once the render process ends, every Evaluate throws until NewGeneration clears Lost.
    // PageLost also ends a waiting Evaluate's loop.
    connect(page, &QWebEnginePage::renderProcessTerminated, this, [this] {
        Lost = true;
        emit PageLost();
    });
}

// For a new document: older references then fail CheckedHandle, and queued releases are dropped
// because their handles belong to the old page.
void EngineBridge::NewGeneration() {
    ++Generation;
    Lost = false;
    PendingRelease.clear();
}

void EngineBridge::Release(int handle, quint64 generation) {
    if (generation == Generation) PendingRelease.append(handle);
}

QString EngineBridge::Quote(const QString& text) {
    // JSON string syntax is valid JavaScript once the two line separators are escaped too.
    QString json =
        QString::fromUtf8(QJsonDocument::fromVariant(QVariantList{text}).toJson(QJsonDocument::Compact));
    // Strips the [ and ] of the one-element JSON array, leaving the quoted, escaped string
    // literal.
    json = json.mid(1, json.size() - 2);
    json.replace(QChar(0x2028), "\\u2028");
    json.replace(QChar(0x2029), "\\u2029");
    return json;
}

QString EngineBridge::Encode(const DomValue& value) const {
    switch (value.ValueKind()) {
        case DomValue::Kind::Empty:
            return "null";
        case DomValue::Kind::Bool:
            return value.ToBool() ? "true" : "false";
        case DomValue::Kind::Integer:
            return QString::number(value.ToInt());
        case DomValue::Kind::Number: {
            const double v = value.ToNumber();
            // NaN and the infinities have no JSON literal and become null; 17 digits let any
            // double round-trip.
            return std::isfinite(v) ? QString::number(v, 'g', 17) : "null";
        }
        case DomValue::Kind::Text:
            return Quote(value.ToString());
        case DomValue::Kind::Object:
            // An element is sent as {"h":n}, the same shape Decode turns back into a reference.
            return QString("{\"h\":%1}").arg(CheckedHandle(value.ToRef()));
    }
    return "null";
}

QString EngineBridge::CheckedHandle(const DomRef& target) const {
    if (target.IsEmpty()) throw EngineError("The element reference is empty.");
    if (target.Engine() != this) throw EngineError("The element belongs to another document.");
    // Handles are numbered per document, so a reference from before NewGeneration could name a
    // different element.
    if (target.Target->Generation != Generation)
        throw EngineError("The element belongs to a document that was replaced.");
    return QString::number(target.Target->Handle);
}

DomValue EngineBridge::Decode(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            return DomValue();
        case QMetaType::Bool:
            return DomValue(value.toBool());
        case QMetaType::QString:
            return DomValue(value.toString());
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return DomValue(value.toLongLong());
        case QMetaType::Double: {
            const double v = value.toDouble();
            // The page's numbers arrive as doubles. Whole values below 9e15 stay within exact
            // double integers and become Integer, so 3.0 reads back as 3 and prints "3".
            if (std::trunc(v) == v && std::fabs(v) < 9.0e15) return DomValue(qint64(v));
            return DomValue(v);
        }
        case QMetaType::QVariantMap: {
            const QVariantMap map = value.toMap();
            // Any other object decodes as Empty, not as a reference.
            if (map.contains("h")) {
                auto slot = std::make_shared<DomRef::Slot>();
                slot->Bridge = this;
                slot->Handle = map.value("h").toInt();
                slot->Generation = Generation;
                return DomValue(DomRef(slot));
            }
            return DomValue();
        }
        case QMetaType::QVariantList:
        case QMetaType::QStringList:
            // Arrays are flattened to comma-joined text.
            return DomValue(value.toStringList().join(','));
        default:
            return DomValue(value.toString());
    }
}

QVariant EngineBridge::Evaluate(const QString& script) {
    if (!Page) throw EngineError("The engine no longer exists.");
    if (Lost) throw EngineError("The page's process has ended.");
    // The local event loop below can run code that calls back in; a second call while one waits
    // throws instead of nesting.
    if (Depth > 0) throw EngineError("The engine is still answering another call.");
    ++Depth;
    // CallEnded is queued, not emitted here, so its listeners run after the caller has its result
    // and Depth is back to 0.
    const auto leave = qScopeGuard([this] {
        if (--Depth == 0) QMetaObject::invokeMethod(this, &EngineBridge::CallEnded, Qt::QueuedConnection);
    });
    QEventLoop loop;
    QVariant result;
    bool answered = false;
    // If the wait ends by timeout, the callback may still arrive later. The expired weak pointer
    // stops it from touching result, answered and loop, which are gone by then.
    auto guard = std::make_shared<bool>(true);
    std::weak_ptr<bool> alive = guard;
    Page->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&, alive](const QVariant& value) {
        if (alive.expired()) return;  // the caller gave up waiting
        result = value;
        answered = true;
        loop.quit();
    });
    // The callback may already have run during runJavaScript; then there is nothing to wait for.
    if (!answered) {
        QTimer timeout;
        timeout.setSingleShot(true);
        connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
        connect(Page.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
        connect(this, &EngineBridge::PageLost, &loop, &QEventLoop::quit);
        timeout.start(TimeoutMs);
        // User input is held back while waiting. The loop ends on the answer, the timeout, the
        // page's destruction or PageLost.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    guard.reset();
    // A timeout, a destroyed page and a lost process all end here in the same error.
    if (!answered) throw EngineError("The engine did not answer.");
    return result;
}

QVariant EngineBridge::InvokeRaw(const QString& expression) {
    QString script;
    // Queued releases ride in front of the next call, so dropping references costs no round trip
    // of its own.
    if (!PendingRelease.isEmpty()) {
        QStringList ids;
        for (int id : PendingRelease) ids << QString::number(id);
        PendingRelease.clear();
        script = "if (window.PlovaneEngine) PlovaneEngine.release([" + ids.join(',') + "]);";
    }
    // The engine answers {v: value} or {e: message}; when engine.js is absent, the fallback takes
    // the same error path.
    script += "window.PlovaneEngine ? PlovaneEngine." + expression + " : {e: 'The document is not ready.'}";
    const QVariant raw = Evaluate(script);
    const QVariantMap answer = raw.toMap();
    if (answer.contains("e")) throw EngineError(answer.value("e").toString());
    if (!answer.contains("v")) throw EngineError("The engine gave no answer.");
    return answer.value("v");
}

DomValue EngineBridge::Invoke(const QString& expression) { return Decode(InvokeRaw(expression)); }

QList<DomValue> EngineBridge::InvokeList(const QString& expression) {
    QList<DomValue> items;
    // An answer that is not a list gives an empty list.
    for (const QVariant& item : InvokeRaw(expression).toList()) items << Decode(item);
    return items;
}

DomRef EngineBridge::Document() { return Invoke("document()").ToRef(); }

DomValue EngineBridge::Get(const DomRef& target, const QString& name) {
    // For example, handle 5 and "tagName" send get(5,"tagName").
    return Invoke(QString("get(%1,%2)").arg(CheckedHandle(target), Quote(name)));
}

void EngineBridge::Put(const DomRef& target, const QString& name, const DomValue& value) {
    Invoke(QString("put(%1,%2,%3)").arg(CheckedHandle(target), Quote(name), Encode(value)));
}

DomValue EngineBridge::Call(const DomRef& target, const QString& name, const QList<DomValue>& arguments) {
    QStringList args;
    for (const DomValue& a : arguments) args << Encode(a);
    return Invoke(QString("call(%1,%2,[%3])").arg(CheckedHandle(target), Quote(name), args.join(',')));
}

}  // namespace plovane
