// Colours of the main window: the palettes on the colour buttons, the random palette from a
// seeded source, the palette cycling of the toolbar, colour buttons and the custom colour.
#include "MainWindowKit.h"
#include "app/modQuorlan.h"

#include <QtTest>
#include <random>

using namespace mwkit;

class TestPalettes : public QObject {
    Q_OBJECT
    Session session;
    frmMain* w = nullptr;
    std::mt19937 generator{20261212};
    int draws = 0;

    QList<Colour> buttons() const
    {
        QList<Colour> colours;
        for (int i = 0; i < 16; ++i)
            colours << w->rColor[i]->fillColor();
        return colours;
    }

    const QList<Colour>& palette(int n) const
    {
        const QList<Colour>* all[5] = {&w->PaletteStandard, &w->PaletteBright, &w->PaletteDark, &w->PalettePastel,
                                       &w->PaletteRandom};
        return *all[n - 1];
    }

private slots:
    void initTestCase()
    {
        w = session.open();
        session.s().random = [this](int low, int high) {
            ++draws;
            return std::uniform_int_distribution<int>(low, high)(generator);
        };
    }
    void cleanupTestCase() { session.close(); }

    void randomPaletteFromTheSeededSource()
    {
        draws = 0;
        w->LoadPalette(5);
        QCOMPARE(draws, 48);
        const QList<Colour> first = w->PaletteRandom;
        QCOMPARE(first.size(), 16);
        for (Colour c : first)
            for (int channel : {colour::red(c), colour::green(c), colour::blue(c)})
                QVERIFY(channel >= 2 && channel <= 255);
        QCOMPARE(buttons(), first);
        QVERIFY(w->rbColor[4]->value());
        QCOMPARE(w->rPal[4]->fillColor(), colour::black); // the swatch keeps its start colour
        QCOMPARE(stored("lastPalette"), QStringLiteral("5"));

        w->LoadPalette(5);
        QCOMPARE(draws, 96);
        QVERIFY(w->PaletteRandom != first);

        // Channels 0 and 1 never come out: the source is asked for 2..255 only.
        session.s().random = [](int low, int) { return low; };
        w->LoadPalette(5);
        QCOMPARE(w->PaletteRandom, QList<Colour>(16, colour::rgb(2, 2, 2)));
        session.s().random = [this](int low, int high) {
            ++draws;
            return std::uniform_int_distribution<int>(low, high)(generator);
        };
    }

    void clickOnThePreviewDrawsARandomPalette()
    {
        w->LoadPalette(1);
        const Colour before = w->document().mColor;
        draws = 0;
        QTest::mouseClick(w->CrayonArea, Qt::LeftButton);
        QCOMPARE(draws, 48);
        QCOMPARE(buttons(), w->PaletteRandom);
        QVERIFY(w->rbColor[4]->value());
        QCOMPARE(w->document().mColor, before);
    }

    void radioButtonsRunTheirActionOnClicksOnly_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("palette");
        for (int i = 0; i < 5; ++i)
            QTest::addRow("radio %d", i) << i << i + 1;
    }

    void radioButtonsRunTheirActionOnClicksOnly()
    {
        QFETCH(int, button);
        QFETCH(int, palette);
        w->LoadPalette(2);
        draws = 0;
        // Selected from code: no action, nothing drawn, the buttons keep palette 2.
        w->rbColor[button]->setValue(true);
        QCOMPARE(draws, 0);
        QCOMPARE(buttons(), w->PaletteBright);
        w->LoadPalette(palette);
        QCOMPARE(draws, palette == 5 ? 48 : 0); // the random palette is drawn once

        w->LoadPalette(button == 1 ? 3 : 2);
        draws = 0;
        w->rbColor[button]->click(); // a user's click
        QCOMPARE(draws, palette == 5 ? 48 : 0);
        QCOMPARE(buttons(), this->palette(palette));
        QVERIFY(w->rbColor[button]->value());
        QCOMPARE(stored("lastPalette"), QString::number(palette));
    }

    void toolbarCyclesThePalettes_data()
    {
        QTest::addColumn<int>("clicks");
        QTest::addColumn<int>("palette");
        const int expected[6] = {0, 2, 3, 4, 5, 1};
        for (int clicks = 1; clicks <= 5; ++clicks)
            QTest::addRow("%d clicks", clicks) << clicks << expected[clicks];
    }

    void toolbarCyclesThePalettes()
    {
        QFETCH(int, clicks);
        QFETCH(int, palette);
        while (w->iPalette != 1)
            w->togglePalette();
        w->LoadPalette(4); // chosen in the panel: the counter does not move
        draws = 0;
        for (int i = 0; i < clicks; ++i)
            w->tbMain_Action(QStringLiteral("tiColors"));
        QCOMPARE(w->iPalette, palette);
        QCOMPARE(buttons(), this->palette(palette));
        QVERIFY(w->rbColor[palette - 1]->value());
        QCOMPARE(stored("lastPalette"), QString::number(palette));
        QCOMPARE(draws, clicks >= 4 ? 48 : 0);
        QCOMPARE(w->grpControls->title(), QStringLiteral("Palettes"));
    }

    void colourButtonChoosesTheColour_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("lastTool");
        QTest::addColumn<QString>("endsWith");
        QTest::newRow("bucket") << "bucket" << "Bucket" << "bucket";
        QTest::newRow("crayon") << "crayon" << "Crayon" << "crayon";
        QTest::newRow("stamp after the crayon") << "stamp" << "Crayon" << "crayon";
        QTest::newRow("stamp after the bucket") << "stamp" << "Bucket" << "bucket";
    }

    void colourButtonChoosesTheColour()
    {
        QFETCH(QString, tool);
        QFETCH(QString, lastTool);
        QFETCH(QString, endsWith);
        if (lastTool == QLatin1String("Crayon"))
            w->doCrayon();
        else
            w->doBucket();
        if (tool == QLatin1String("stamp"))
            w->doStamp();
        QCOMPARE(toolOf(w), tool);
        w->LoadPalette(1);
        w->changeSong(1);
        session.s().playedSounds.clear();

        w->rColor_MouseDown(12);

        const Colour brown = colour::rgb(139, 69, 19);
        QCOMPARE(w->document().mColor, brown);
        QCOMPARE(stored("lastColorR"), QStringLiteral("139"));
        QCOMPARE(stored("lastColorG"), QStringLiteral("69"));
        QCOMPARE(stored("lastColorB"), QStringLiteral("19"));
        QCOMPARE(w->rFill[0]->fillColor(), brown);
        QCOMPARE(toolOf(w), endsWith);
        QCOMPARE(w->document().lastTool == Tool::Crayon ? QStringLiteral("Crayon") : QStringLiteral("Bucket"), lastTool);
        QCOMPARE(session.s().playedSounds.size(), size_t(1));
        w->changeSong(0);
        w->doBucket();
    }

    void customColour_data()
    {
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<Colour>("answer");
        QTest::addColumn<Colour>("becomes");
        QTest::newRow("a colour") << false << colour::rgb(12, 34, 56) << colour::rgb(12, 34, 56);
        QTest::newRow("pure white becomes the palettes' white") << false << colour::white << colour::rgb(254, 254, 254);
        QTest::newRow("pure black stays") << false << colour::black << colour::black;
        QTest::newRow("cancelled") << true << Colour(0) << colour::rgb(1, 2, 3);
    }

    void customColour()
    {
        QFETCH(bool, cancelled);
        QFETCH(Colour, answer);
        QFETCH(Colour, becomes);
        w->doBucket();
        w->LoadPalette(3);
        w->document().mColor = colour::rgb(1, 2, 3);
        w->rPal[5]->setFillColor(colour::white);
        w->rFill[0]->setFillColor(w->document().mColor);
        for (const char* key : {"lastColorR", "lastColorG", "lastColorB"})
            modQuorlan::savePrefsData(QString::fromLatin1(key), QStringLiteral("9"));
        w->changeSong(1);
        session.s().playedSounds.clear();
        session.s().colourAnswers = {cancelled ? std::optional<Colour>() : std::optional<Colour>(answer)};

        w->rPal_MouseDown(5);

        QVERIFY(session.s().colourAnswers.empty()); // the picker was asked
        QCOMPARE(w->document().mColor, becomes);
        QCOMPARE(w->rFill[0]->fillColor(), becomes);
        QCOMPARE(w->rPal[5]->fillColor(), cancelled ? colour::white : becomes);
        QCOMPARE(stored("lastColorR"), cancelled ? QStringLiteral("9") : QString::number(colour::red(becomes)));
        QCOMPARE(stored("lastColorB"), cancelled ? QStringLiteral("9") : QString::number(colour::blue(becomes)));
        QCOMPARE(stored("lastPalette"), QStringLiteral("3"));
        QCOMPARE(buttons(), w->PaletteDark);
        QVERIFY(session.s().playedSounds.empty());
        w->changeSong(0);
    }
};

QTEST_MAIN(TestPalettes)
#include "tst_palettes.moc"
