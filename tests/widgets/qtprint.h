#pragma once
#include <QString>
#include <QVariant>
#include <QWidget>
#include <QKeyEvent>
#include <QCoreApplication>
#include <ostream>

// Readable Qt values in test failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QVariant& v, std::ostream* os)
{
    *os << (v.isNull() ? std::string("NULL") : v.typeName() + std::string(" ") + v.toString().toStdString());
}

// Types any text, accented letters and emoji included (QTest::keyClicks takes ASCII only): one
// key per character, an emoji's two UTF-16 units in one key as a keyboard sends them.
inline void TypeText(QWidget* w, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool par = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const QString c = text.mid(i, par ? 2 : 1);
        if (par) ++i;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, c);
        QCoreApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, c);
        QCoreApplication::sendEvent(w, &release);
    }
}
