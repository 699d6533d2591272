// The five palettes on the sixteen colour buttons, and choosing the current colour.
#include "mainwindow/frmMain.h"

#include "app/modQuorlan.h"
#include "platform/Services.h"

#include <cmath>

namespace {
// Red, green, blue of entries 0..15. White is 254 and black 2: the bucket treats pure
// white as open paper and pure black as line.
constexpr int kStandard[16][3] = {{255, 0, 0},     {255, 102, 102}, {255, 100, 0},   {255, 150, 80},
                                  {255, 255, 0},   {255, 255, 102}, {0, 255, 0},     {117, 255, 117},
                                  {115, 60, 230},  {150, 111, 230}, {0, 0, 255},     {120, 120, 255},
                                  {139, 69, 19},   {254, 254, 254}, {190, 190, 190}, {2, 2, 2}};
// Every table keeps white at 254 and black at 2 in entries 13 and 15.
constexpr int kBright[16][3] = {{255, 130, 255}, {255, 185, 255}, {230, 150, 0},   {225, 180, 100},
                                {180, 220, 65},  {200, 225, 145}, {0, 255, 130},   {145, 255, 200},
                                {200, 45, 220},  {190, 115, 200}, {120, 175, 230}, {0, 210, 255},
                                {139, 69, 19},   {254, 254, 254}, {190, 190, 190}, {2, 2, 2}};
constexpr int kDark[16][3] = {{128, 0, 0},   {189, 0, 0},   {128, 64, 0},    {64, 32, 0},
                              {128, 128, 0}, {128, 128, 51}, {0, 128, 0},    {0, 128, 64},
                              {64, 0, 128},  {128, 0, 128}, {0, 0, 128},     {0, 64, 128},
                              {139, 69, 19}, {254, 254, 254}, {190, 190, 190}, {2, 2, 2}};
constexpr int kPastel[16][3] = {{255, 102, 127}, {255, 102, 204}, {255, 153, 102}, {255, 90, 150},
                                {255, 230, 102}, {204, 255, 102}, {156, 235, 0},   {127, 255, 102},
                                {112, 41, 255},  {153, 102, 255}, {102, 127, 255}, {102, 204, 255},
                                {153, 102, 0},   {254, 254, 254}, {204, 204, 255}, {2, 2, 2}};

// The result has sixteen colours, in table order.
QList<Colour> paletteOf(const int (&table)[16][3])
{
    QList<Colour> palette;
    for (const auto& c : table)
        palette.append(colour::rgb(c[0], c[1], c[2]));
    return palette;
}

// The custom colour's start: cyan 0.35, magenta 0.9, yellow 0.6.
Colour cmy(double c, double m, double y)
{
    // Each channel is 255 minus the amount. For the start above: 0.35 gives 165.75, rounded to
    // 166; 0.9 gives 25.5, which lround takes to 26; 0.6 gives 102. So the colour is rgb(166, 26,
    // 102).
    auto channel = [](double v) { return int(std::lround((1.0 - v) * 255.0)); };
    return colour::rgb(channel(c), channel(m), channel(y));
}
} // namespace

void frmMain::LoadColorLists()
{
    PaletteStandard = paletteOf(kStandard);
    PaletteBright = paletteOf(kBright);
    PaletteDark = paletteOf(kDark);
    PalettePastel = paletteOf(kPastel);
    // The random palette stays black until LoadPalette(5) fills it.
    PaletteRandom = QList<Colour>(16, colour::black);
}

// Only n from 1 to 5 changes the colour buttons. The radio button at n-1 is still set, and n is
// stored as lastPalette whatever its value.
void frmMain::LoadPalette(int n)
{
    const QList<Colour>* palette = nullptr;
    switch (n) {
    case 1: palette = &PaletteStandard; break;
    case 2: palette = &PaletteBright; break;
    case 3: palette = &PaletteDark; break;
    case 4: palette = &PalettePastel; break;
    case 5: {
        // One generator for the whole run, seeded once: never reseeded per entry.
        platform::Services& s = platform::services();
        // Every call draws fresh values, so pressing the random palette again gives new colours.
        for (Colour& entry : PaletteRandom) {
            const int r = s.randomInt(2, 255);
            const int g = s.randomInt(2, 255);
            const int b = s.randomInt(2, 255);
            entry = colour::rgb(r, g, b);
        }
        palette = &PaletteRandom;
        break;
    }
    default: break;
    }
    // Copies only as many entries as both the buttons and the palette have.
    if (palette)
        for (int i = 0; i < rColor.size() && i < palette->size(); ++i)
            rColor[i]->setFillColor(palette->at(i));
    if (RadioButton* button = rbColor.at(n - 1))
        button->setValue(true);
    modQuorlan::savePrefsData(QStringLiteral("lastPalette"), QString::number(n));
}

// Saves the colour before any tool switch, so the stored colour follows every pick, whichever tool
// is active.
void frmMain::applyCurrentColour()
{
    const Colour mColor = m_doc.mColor;
    modQuorlan::savePrefsData(QStringLiteral("lastColorR"), QString::number(colour::red(mColor)));
    modQuorlan::savePrefsData(QStringLiteral("lastColorG"), QString::number(colour::green(mColor)));
    modQuorlan::savePrefsData(QStringLiteral("lastColorB"), QString::number(colour::blue(mColor)));
    // A colour is for painting: from the stamps it goes back to the last painting tool.
    if (m_doc.tool == Tool::Stamp) {
        if (m_doc.lastTool == Tool::Crayon)
            doCrayon();
        else
            doBucket();
    }
    // Any tool other than the crayon recolours the bucket.
    if (m_doc.tool == Tool::Crayon)
        reColorCrayon(mColor);
    else
        reColorBucket(mColor);
    rFill[0]->setFillColor(mColor);
}

void frmMain::rColor_MouseDown(int index)
{
    // The colour is read back from the button, so random and custom colours are used exactly as
    // shown.
    m_doc.mColor = rColor[index]->fillColor();
    applyCurrentColour();
    PlaySongNote();
}

void frmMain::rPal_MouseDown(int index)
{
    // Indexes 0 to 4 choose palettes 1 to 5, index 5 opens the picker, and any other index does
    // nothing.
    if (index >= 0 && index <= 4) {
        LoadPalette(index + 1);
        return;
    }
    if (index != 5)
        return;
    const std::optional<Colour> chosen =
        platform::services().pickColour(cmy(0.35, 0.9, 0.6), QStringLiteral("Select a Color"));
    if (!chosen)
        return; // a cancelled picker changes nothing
    // Pure white would stop the bucket on every paintable pixel; the palettes' white is 254.
    const Colour picked = *chosen == colour::white ? colour::rgb(254, 254, 254) : *chosen;
    // The custom button keeps the picked colour, so rColor_MouseDown is not needed to reuse it.
    rPal[5]->setFillColor(picked);
    m_doc.mColor = picked;
    applyCurrentColour();
}
