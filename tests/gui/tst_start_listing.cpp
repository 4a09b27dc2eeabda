// The window as the desktop's search opens it (grymka --filtr=, --wyjasnij=, --szukaj=): the
// list shows what the search found, the first row selected with its meaning, and the filter's or
// the search's prompt offers the text again.
#include <QTest>

#include "tests/support/main_window_fixture.h"

using grymka::gui::frmMain;
using Listing = frmMain::Listing;

namespace {

// One entry per line, emoticon and meaning split by "##". Two entries hold "płacz", so the search
// case finds two rows.
constexpr char kDictionary[] =
    ":-)##uśmiech\n:-P##język\n:'(##płacz\nT_T##płacz, smutek\n:-((##bardzo smutno\n";

}  // namespace

class StartListingTest : public MainWindowFixture {
    Q_OBJECT

private slots:
    // Runs after each test function, and after each data row, so every case opens its own window.
    void cleanup() { closeWindow(); }

    void listsWhatTheSearchFound_data() {
        QTest::addColumn<Listing>("listing");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expectedRows");
        QTest::addColumn<QString>("expectedMeaning");
        // ":-" begins three emoticons; the rows keep the dictionary's order, and the meaning shown
        // is the first row's, that of ":-)".
        QTest::newRow("Filtr") << Listing::Filter << QStringLiteral(":-")
                               << QStringList{":-)", ":-P", ":-(("} << QStringLiteral("uśmiech");
        QTest::newRow("a variant explained") << Listing::Explanation << QStringLiteral(":-PPP")
                                             << QStringList{":-P"} << QStringLiteral("język");
        // "PLACZ" is expected to find both meanings holding "płacz", so the search ignores case
        // and the Polish letter's mark.
        QTest::newRow("words of a meaning") << Listing::Search << QStringLiteral("PLACZ")
                                            << QStringList{":'(", "T_T"} << QStringLiteral("płacz");
        // An empty list is expected, with no meaning shown.
        QTest::newRow("nothing found")
            << Listing::Search << QStringLiteral("kot") << QStringList{} << QString();
    }

    void listsWhatTheSearchFound() {
        QFETCH(Listing, listing);
        QFETCH(QString, text);
        QFETCH(QStringList, expectedRows);
        QFETCH(QString, expectedMeaning);
        // Opens the window on the dictionary first, as the start listing acts on the loaded
        // entries.
        open(kDictionary);
        window_->showListingAtStart(listing, text);
        checkListed(expectedRows, expectedMeaning);
    }

    void thePromptsOfferTheTextAgain() {
        open(kDictionary);
        window_->showListingAtStart(Listing::Filter, QStringLiteral(":-P"));
        // The click on Command4 is expected to open the filter's prompt, the first input call,
        // carrying the filter's text.
        QTest::mouseClick(button("Command4"), Qt::LeftButton);
        window_->showListingAtStart(Listing::Search, QStringLiteral("smutek"));
        choose(QStringLiteral("Szukaj w objaśnieniach..."));
        // inputAnswers is empty, so FakeToolkit answers both prompts like Cancel and neither
        // changes the listing before the next step.
        QCOMPARE(toolkit_.inputCalls.size(), 2);
        QCOMPARE(toolkit_.inputCalls[0].defaultText, QStringLiteral(":-P"));
        QCOMPARE(toolkit_.inputCalls[1].defaultText, QStringLiteral("smutek"));
    }
};

QTEST_MAIN(StartListingTest)
#include "tst_start_listing.moc"
