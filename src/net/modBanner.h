#pragma once

#include <QString>
#include <memory>
#include <vector>

class ImageWell;
class QTimer;
class QWidget;

// One banner of the banner list: a plain record.
class clsBanner {
public:
    QString ImageURL;
    QString LinkURL;
    int Height = 0;
    int Width = 0;
    QString vAlign;
    QString hAlign;
};

// The brand banners beside the main window's drawing frame: the list fetched once,
// one banner shown at a time, rotated on a timer, its link opened on a press.
//
// How the main window uses it (its controls Frame1, imgBanner, txtStatus, timBanner):
//   - open sequence, stage 6 (after vantrelBanner was switched off unless
//     vantrelBannerFull): startBanners(controls, timBanner). It records Frame1's origin,
//     fetches the list, shows the first banner and starts the timer when the list asks
//     for rotation; it hides imgBanner when banners are off.
//   - every timBanner tick (1000 ms): handleTimBanner(controls).
//   - a mouse press on imgBanner: handleBannerMousedown().
namespace modBanner {

// Slots made at most, and the largest banner side taken from a list.
constexpr int kMaxSlots = 100;
constexpr int kMaxSide = 4096;

// Empty slots (from "count") hold null.
extern std::vector<std::shared_ptr<clsBanner>> bannerArray;
// Per slot: its picture failed in this run, so the rotation passes it over.
extern std::vector<bool> bannerFailed;
extern int bannerIndex;
extern bool bannerShuffle;
extern bool bannerRotate;
extern int bannerRotateSeconds;
extern int iTimBanner;
extern int iOrigTop;
extern int iOrigLeft;

// Back to the start values (for tests).
void resetState();

// The main window's controls the banners place and fill.
struct BannerControls {
    QWidget* window = nullptr; // the area that holds the frame; its size bounds the frame
    QWidget* frame = nullptr;  // Frame1, shrunk beside the banner
    ImageWell* image = nullptr; // imgBanner
    QWidget* status = nullptr; // txtStatus, whose height the frame leaves free
};

// Reads a banner list reply into the state; false when it holds no "|".
bool parseBannerList(const QString& reply);
// Fetches and reads the list from vantrelBannerURL; false when there is none.
bool getBannerData();
// Places imgBanner for the banner shown and shrinks the frame beside it.
void sizeBanner(const BannerControls& controls);
// Shows the banner at bannerIndex with its picture; an empty slot changes nothing. A
// picture that fails marks its slot as failed.
void loadBanner(const BannerControls& controls);

// Stage 6 of the main window's open sequence; true when a banner is shown.
bool startBanners(const BannerControls& controls, QTimer* timBanner);
// One timer tick: every bannerRotateSeconds ticks the next banner, passing over empty
// and failed slots; skipped while a fetch is on its way.
void handleTimBanner(const BannerControls& controls);
// A press on the banner: its link opens in the browser when it is a web address.
void handleBannerMousedown();

} // namespace modBanner
