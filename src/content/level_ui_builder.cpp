// Layout of a level's user interface.
#include "content/level_ui_builder.hpp"

#include <string>
#include <string_view>

#include "engine/game_object.hpp"
#include "engine/runtime.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_label.hpp"
#include "engine/ui/toggle.hpp"
#include "game/audio/ui_sound_player.hpp"
#include "game/ui/contrast_theme.hpp"
#include "game/ui/hud_layout.hpp"
#include "game/ui/intro_card.hpp"
#include "game/ui/result_panel.hpp"
#include "game/ui/safe_area.hpp"
#include "game/ui/settings_panel.hpp"
#include "game/ui/tutorial.hpp"
#include "game/ui/ui_controller.hpp"
#include "game/ui/ui_strings.hpp"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using game::ui::Text;
using game::ui::UiText;

const Color kInk = Color::FromBytes(74, 52, 46);
const Color kCream = Color::FromBytes(255, 248, 236);
const Color kAccent = Color::FromBytes(255, 158, 94);
const Color kDim{0, 0, 0, 0.45f};
const Color kAccentInk = Color::FromBytes(196, 104, 48);
const Color kPlate{1.0f, 0.98f, 0.94f, 0.82f};
// With the high contrast switch: the orange deep enough that cream text and icons on it, and it as text
// on the cream cards, stand out by the 4.5 to 1 that small text asks for (the usual orange gives 1.9).
const Color kAccentStrong = Color::FromBytes(176, 80, 22);

/// A UI element: an object with a rectangle, anchored inside its parent. Sizes are those of the canvas's
/// 1080 by 1920 layout; the canvas scales them to the screen.
struct Ui {
    engine::Scene& scene;
    /// Takes the elements whose colour deepens with the high contrast switch.
    game::ContrastTheme* theme = nullptr;

    GameObject* Element(const std::string& name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax,
                        Vec2 size = {0, 0}, Vec2 position = {0, 0}) {
        GameObject* o = scene.CreateObject(name, parent ? parent->transform() : nullptr);
        o->AddComponent<engine::RectTransform>()->Place(anchorMin, anchorMax, size, position);
        return o;
    }

    engine::Image* Picture(GameObject* o, const std::string& sprite, Color color, bool takesTouches = true) {
        auto* image = o->AddComponent<engine::Image>();
        image->sprite = sprite;
        image->color = color;
        image->raycastTarget = takesTouches;
        return image;
    }

    engine::TextLabel* Label(GameObject* parent, const std::string& name, std::string_view text, float size,
                             Color color, Vec2 anchorMin = {0, 0}, Vec2 anchorMax = {1, 1}) {
        GameObject* o = Element(name, parent, anchorMin, anchorMax);
        auto* label = o->AddComponent<engine::TextLabel>();
        label->text = std::string(text);
        label->fontSize = size;
        label->color = color;
        label->raycastTarget = false;
        return label;
    }

    engine::Button* MakeButton(GameObject* parent, const std::string& name, const std::string& sprite,
                               std::string_view caption, Vec2 anchor, Vec2 size, Vec2 position) {
        GameObject* o = Element(name, parent, anchor, anchor, size, position);
        theme->Add(Picture(o, sprite, kAccent), kAccentStrong);
        auto* button = o->AddComponent<engine::Button>();
        auto* click = o->AddComponent<game::UISoundPlayer>();
        button->onClick.Subscribe([click] { click->Play("UIClick"); });
        if (!caption.empty())
            Label(o, name + "Caption", caption, size.y * 0.42f, kCream);
        return button;
    }

    engine::Toggle* MakeToggle(GameObject* parent, const std::string& name, std::string_view caption,
                               float y) {
        GameObject* row = Element(name + "Row", parent, {0.08f, y}, {0.92f, y}, {0, 110});
        Label(row, name + "Label", caption, 46, kInk, {0, 0}, {0.6f, 1});
        GameObject* o = Element(name, row, {1, 0.5f}, {1, 0.5f}, {170, 90}, {-85, 0});
        theme->Add(Picture(o, "toggle_track", kAccent), kAccentStrong);
        auto* toggle = o->AddComponent<engine::Toggle>();
        GameObject* knob = Element(name + "Knob", o, {0.5f, 0.5f}, {0.5f, 0.5f}, {76, 76});
        toggle->graphic = Picture(knob, "toggle_knob", kCream, false);
        auto* click = o->AddComponent<game::UISoundPlayer>();
        toggle->onValueChanged.Subscribe([click](bool) { click->Play("UIToggle"); });
        return toggle;
    }
};

}  // namespace

LevelUi BuildLevelUi(engine::Scene& scene, engine::Camera* camera) {
    Ui ui{scene};
    LevelUi out;

    GameObject* canvas = ui.Element("Canvas", nullptr, {0, 0}, {1, 1});
    auto* layout = canvas->AddComponent<engine::Canvas>();
    ui.theme = canvas->AddComponent<game::ContrastTheme>();
    layout->referenceResolution = engine::Vec2(1080, 1920);
    // Turned, the short side sets the size, kept so that the tallest card (the settings, 1240) fits.
    layout->landscapeResolution = engine::Vec2(1920, 1300);
    GameObject* safe = ui.Element("SafeArea", canvas, {0, 0}, {1, 1});
    safe->AddComponent<game::SafeArea>();

    // HUD.
    GameObject* hud = ui.Element("HUD", safe, {0, 1}, {1, 1}, {0, 170}, {0, -85});
    // The label sits on a light plate so it reads on every sky, the night's too; in a landscape screen
    // it moves beside the settings button.
    GameObject* plate = ui.Element("LevelPlate", hud, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 110});
    ui.Picture(plate, "", kPlate, false);
    auto* levelText = ui.Label(plate, "LevelText", Text(UiText::HudLevel, 1), 64, kInk);
    auto* hudLayout = hud->AddComponent<game::HudLayout>();
    hudLayout->levelTag = plate->GetComponent<engine::RectTransform>();
    hudLayout->landscapePosition = engine::Vec2(180 + 200 + 20, 0);
    hudLayout->Apply();
    out.restartButton =
        ui.MakeButton(hud, "RestartButton", "icon_restart", {}, {1, 0.5f}, {120, 120}, {-90, 0});
    out.settingsButton =
        ui.MakeButton(hud, "SettingsButton", "icon_settings", {}, {0, 0.5f}, {120, 120}, {90, 0});

    // The no-possible-move banner rests at scale 0.
    GameObject* banner = ui.Element("NoPossibleMoveBanner", safe, {0.5f, 0.62f}, {0.5f, 0.62f}, {880, 190});
    ui.Picture(banner, "banner", kInk, false);
    ui.Label(banner, "BannerText", Text(UiText::NoMovesBanner), 52, kCream);
    banner->transform()->SetLocalScale(0.0f);

    // Success panel: a dimmed screen with a card.
    GameObject* success = ui.Element("SuccessPanel", canvas, {0, 0}, {1, 1});
    ui.Picture(success, "", kDim);
    auto* successPanel = success->AddComponent<game::ui::SuccessPanel>();
    GameObject* card = ui.Element("SuccessCard", success, {0.5f, 0.5f}, {0.5f, 0.5f}, {820, 900});
    ui.Picture(card, "card", kCream);
    ui.Label(card, "SuccessTitle", Text(UiText::SuccessTitle), 68, kInk, {0, 0.72f}, {1, 0.92f});
    ui.Label(card, "SuccessLevelCaption", Text(UiText::SuccessLevelCaption), 44, kInk, {0, 0.56f},
             {1, 0.68f});
    successPanel->levelText =
        ui.Label(card, "SuccessLevelNumber", std::to_string(1), 140, kAccent, {0, 0.34f}, {1, 0.56f});
    ui.theme->Add(successPanel->levelText, kAccentStrong);
    successPanel->movesText = ui.Label(card, "SuccessMoves", "", 44, kInk, {0, 0.24f}, {1, 0.33f});
    out.successCloseButton = ui.MakeButton(card, "SuccessCloseButton", "button", Text(UiText::SuccessNext),
                                           {0.5f, 0.14f}, {520, 140}, {0, 0});
    out.successCloseButton->onClick.Subscribe([successPanel] { successPanel->OnClickClose(); });
    success->SetActive(false);

    // Fail panel: nothing in the game opens it, but it is part of every level's interface.
    GameObject* fail = ui.Element("FailPanel", canvas, {0, 0}, {1, 1});
    ui.Picture(fail, "", kDim);
    auto* failPanel = fail->AddComponent<game::ui::FailPanel>();
    GameObject* failCard = ui.Element("FailCard", fail, {0.5f, 0.5f}, {0.5f, 0.5f}, {820, 700});
    ui.Picture(failCard, "card", kCream);
    failPanel->levelText =
        ui.Label(failCard, "FailLevelNumber", std::to_string(1), 120, kAccent, {0, 0.4f}, {1, 0.8f});
    ui.theme->Add(failPanel->levelText, kAccentStrong);
    auto* retry = ui.MakeButton(failCard, "FailCloseButton", "button", Text(UiText::FailRetry), {0.5f, 0.15f},
                                {520, 140}, {0, 0});
    retry->onClick.Subscribe([failPanel] { failPanel->OnClickClose(); });
    fail->SetActive(false);

    // Tutorial hand, placed over the cat and then the box.
    GameObject* tutorialRoot = ui.Element("Tutorial", canvas, {0, 0}, {1, 1});
    auto* tutorial = tutorialRoot->AddComponent<game::Tutorial>();
    GameObject* hand = ui.Element("Hand", tutorialRoot, {0, 0}, {0, 0}, {150, 150});
    ui.Picture(hand, "hand", kCream, false);
    tutorial->cam = camera;
    tutorial->handTransform = hand->transform();
    tutorialRoot->SetActive(false);

    // Intro card: a line about what is new in this level, closed by a tap anywhere on the screen.
    GameObject* intro = ui.Element("IntroCard", canvas, {0, 0}, {1, 1});
    ui.Picture(intro, "", kDim);
    auto* introCard = intro->AddComponent<game::ui::IntroCard>();
    GameObject* introFace = ui.Element("IntroCardFace", intro, {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 420});
    ui.Picture(introFace, "card", kCream, false);
    introCard->lineText = ui.Label(introFace, "IntroCardLine", "", 58, kInk, {0.05f, 0.4f}, {0.95f, 0.9f});
    ui.theme->Add(ui.Label(introFace, "IntroCardHint", Text(UiText::IntroTapToClose), 40, kAccentInk,
                           {0, 0.08f}, {1, 0.3f}),
                  kAccentStrong);
    // The whole screen is the tap target, above the face, so a tap anywhere closes the card.
    GameObject* introTap = ui.Element(kIntroCardButton, intro, {0, 0}, {1, 1});
    ui.Picture(introTap, "", Color{0, 0, 0, 0});
    out.introCardButton = introTap->AddComponent<engine::Button>();
    out.introCardButton->onClick.Subscribe([introCard] { introCard->OnTap(); });
    intro->SetActive(false);

    // Settings.
    GameObject* settings = ui.Element("SettingsPanel", canvas, {0, 0}, {1, 1});
    ui.Picture(settings, "", kDim);
    auto* panel = settings->AddComponent<game::SettingsPanel>();
    GameObject* settingsCard = ui.Element("SettingsCard", settings, {0.5f, 0.5f}, {0.5f, 0.5f}, {820, 1240});
    ui.Picture(settingsCard, "card", kCream);
    ui.Label(settingsCard, "SettingsTitle", Text(UiText::SettingsTitle), 64, kInk, {0, 0.86f}, {1, 0.96f});
    // Rows 105 units apart, from under the title's band down to a gap above the close button.
    panel->sfxToggle = ui.MakeToggle(settingsCard, kSoundToggle, Text(UiText::SettingsSound), 0.77f);
    panel->musicToggle = ui.MakeToggle(settingsCard, kMusicToggle, Text(UiText::SettingsMusic), 0.685f);
    panel->hapticToggle =
        ui.MakeToggle(settingsCard, kVibrationToggle, Text(UiText::SettingsVibration), 0.6f);
    ui.theme->Add(ui.Label(settingsCard, "AccessibilityHeading", Text(UiText::SettingsAccessibility), 50,
                           kAccentInk, {0.08f, 0.46f}, {0.92f, 0.53f}),
                  kAccentStrong);
    panel->reduceMotionToggle =
        ui.MakeToggle(settingsCard, kReduceMotionToggle, Text(UiText::SettingsReduceMotion), 0.41f);
    panel->largerBadgesToggle =
        ui.MakeToggle(settingsCard, kLargerBadgesToggle, Text(UiText::SettingsLargerBadges), 0.325f);
    panel->highContrastToggle =
        ui.MakeToggle(settingsCard, kHighContrastToggle, Text(UiText::SettingsHighContrast), 0.24f);
    auto* close = ui.MakeButton(settingsCard, kSettingsCloseButton, "button", Text(UiText::SettingsClose),
                                {0.5f, 0.1f}, {400, 120}, {0, 0});
    close->onClick.Subscribe([settings] { settings->SetActive(false); });
    out.settingsButton->onClick.Subscribe([settings] { settings->SetActive(true); });
    out.settingsPanel = panel;
    // Hidden until opened; the panel reads the switches when it first shows (its start).
    settings->SetActive(false);

    auto* controller = canvas->AddComponent<game::UIController>();
    controller->successPanel = successPanel;
    controller->failPanel = failPanel;
    controller->tutorial = tutorial;
    controller->levelText = levelText;
    controller->noPossibleMoveTransform = banner->transform();
    controller->introCard = introCard;
    ui.theme->Apply();  // the first frame already in the player's colours
    out.controller = controller;
    return out;
}

}  // namespace content
