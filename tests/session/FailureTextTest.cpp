// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "session/FailureText.h"
#include "core/Combat.h"
#include "core/Failure.h"
#include "core/RosterLine.h"
#include "core/Tracker.h"
#include "session/Session.h"
#include "tests/support/ScriptedRandom.h"

#include <QCoreApplication>
#include <QTest>
#include <QTranslator>
#include <functional>
#include <memory>

using namespace orvanel;

namespace {

// A language of brackets: each text of the core's failures put between
// them, so that a text that passed the translator shows it.
class BracketTranslator : public QTranslator {
public:
    // Qt takes a translator with nothing loaded for an empty one, and installTranslator then
    // returns false, which would fail the QVERIFY below.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // A null string means no translation here, and Qt then falls back on the source text: a
        // text of another context comes out without brackets.
        if (QByteArray(context) != "Failure")
            return {};
        return u'[' + QString::fromLatin1(source) + u']';
    }
};

// The failure the call throws, as the user is told it.
QString toldOf(const std::function<void()>& call)
{
    // current_exception holds the exception only while a handler runs, so the wording is done
    // inside the catch. Catching everything leaves it to failureMessage to tell one type from
    // another.
    try {
        call();
    } catch (...) {
        return failureMessage(std::current_exception());
    }
    // A text no row expects, so that a call that stops throwing fails its row.
    return QStringLiteral("nothing thrown");
}

// Gives the call that a row names. A word that no branch knows, as "own" is, falls through to the
// last line.
std::function<void()> failing(const QString& which)
{
    if (which == "integer")
        return [] { (void)dexterityOf("5 1x Bea"); };
    if (which == "long integer")
        return [] { (void)toInteger(std::string(300, '7')); };
    if (which == "insert")
        return [] {
            Tracker tracker(std::make_unique<testing::ScriptedRandom>());
            tracker.addLines(std::vector<std::string>(Tracker::kMaxLines, "1 1 A"));
            // The roster is full at kMaxLines, so this one line more is what throws.
            tracker.addLine("1 1 B");
        };
    if (which == "index")
        return [] {
            Tracker tracker(std::make_unique<testing::ScriptedRandom>());
            (void)tracker.lineAt(3);
        };
    if (which == "many counters")
        return [] { checkCounters(std::vector<Counter>(kMaxCounters + 1)); };
    // The name is 15 characters, three past the limit of 12.
    if (which == "counter name")
        return [] { checkCounters({{"A NAME TOO LONG", 1, 1, 0, false}}); };
    // The name looks like a marker of QString::arg. Were it put in and the text then substituted
    // again, it would be replaced, so the row expects it word for word.
    if (which == "named twice")
        return [] { checkCounters({{"%2", 1, 1, 0, false}, {"%2", 3, 3, 0, false}}); };
    return [] { throw Failure("A text of its own"); };
}

} // namespace

// Each failure of the core reaches the user through the translator, in the
// same words as ever where there is no translation.
class FailureTextTest : public QObject {
    Q_OBJECT

private slots:
    void coreFailuresAreWordedThroughTheTranslator_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("translated");
        QTest::newRow("integer") << "integer"
                                 << "'1x' is not a valid integer value"
                                 << "['1x' is not a valid integer value]";
        // The cut comes after the translation. Both texts end at 255 characters: the English as a
        // quote and 254 sevens, the other as a bracket, a quote and 253 sevens, its closing
        // bracket gone with the tail.
        QTest::newRow("long integer") << "long integer"
                                      << "'" + QString(300, u'7').left(254) << "['" + QString(300, u'7').left(253);
        QTest::newRow("insert") << "insert"
                                << "Unable to insert a line"
                                << "[Unable to insert a line]";
        QTest::newRow("index") << "index"
                               << "List index out of bounds"
                               << "[List index out of bounds]";
        QTest::newRow("many counters") << "many counters"
                                       << "A character carries at most 16 counters"
                                       << "[A character carries at most 16 counters]";
        QTest::newRow("counter name") << "counter name"
                                      << "A counter's name is 1 to 12 characters, none of them a control character"
                                      << "[A counter's name is 1 to 12 characters, none of them a control "
                                         "character]";
        QTest::newRow("named twice, a marker in the name") << "named twice"
                                                           << "Two counters are named %2"
                                                           << "[Two counters are named %2]";
        // No brackets even with the translator installed: a text handed straight to Failure is
        // told as it stands.
        QTest::newRow("a text of its own") << "own"
                                           << "A text of its own"
                                           << "A text of its own";
    }

    void coreFailuresAreWordedThroughTheTranslator()
    {
        QFETCH(QString, which);
        QFETCH(QString, english);
        QFETCH(QString, translated);
        QCOMPARE(toldOf(failing(which)), english);
        // The core's own message stays the English, for the core's tests.
        try {
            // Thrown afresh, since toldOf gives back only the wording and this reads the message
            // from the Failure itself.
            failing(which)();
        } catch (const Failure& failure) {
            QCOMPARE(QString::fromLatin1(failure.message()), english);
        }
        BracketTranslator brackets;
        QVERIFY(QCoreApplication::installTranslator(&brackets));
        // Told while the translator is in place, but compared only after its removal, since a
        // failed QCOMPARE returns from the function at once.
        const QString told = toldOf(failing(which));
        QCoreApplication::removeTranslator(&brackets);
        QCOMPARE(told, translated);
    }
};

QTEST_MAIN(FailureTextTest)
#include "FailureTextTest.moc"
