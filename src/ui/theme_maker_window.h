#pragma once

#include <windows.h>

#include <string>

#include "themes/theme_recipe.h"
#include "ui/dialog_dpi.h"
#include "win/colour_scheme.h"
#include "win/handles.h"
#include "win/picture_box.h"
#include "win/window.h"

namespace luvek {

// The maker's caption in English; in another language its string table's.
inline constexpr wchar_t kThemeMakerCaption[] = L"Make a Theme";
inline constexpr wchar_t kThemeMakerClassName[] = L"LuvekThemeMaker";

// Control identifiers of the theme maker, also used by tests.
enum ThemeMakerControl : int {
  kMakerSave = IDOK,  // Enter saves, as in a dialog box
  kMakerCancel = IDCANCEL,
  kMakerText = 200,
  kMakerTextLabel,
  kMakerFont,
  kMakerFontLabel,
  kMakerSize,
  kMakerSizeLabel,
  kMakerSizeSpin,
  kMakerBold,
  kMakerItalic,
  kMakerTextColour,
  kMakerTextSwatch,
  kMakerOutlineColour,
  kMakerOutlineSwatch,
  kMakerOutlineWidth,
  kMakerOutlineLabel,
  kMakerOutlineSpin,
  kMakerShadow,
  kMakerAlign,
  kMakerAlignLabel,
  kMakerName,
  kMakerNameLabel,
  kMakerPreview,
};

// What the user asked of the theme maker.
class ThemeMakerEvents {
 public:
  // Save the theme under `name`; true when it was saved and the window may close.
  virtual bool OnSaveTheme(const ThemeRecipe& recipe, const std::wstring& name) = 0;
  // The window went off the screen, saved or not.
  virtual void OnMakerClosed() {}

 protected:
  ~ThemeMakerEvents() = default;
};

// "Make a Theme": the text and how it looks, a live preview at true size over a
// checkerboard, and the name to save it under.
class ThemeMakerWindow : public win::Window {
 public:
  explicit ThemeMakerWindow(ThemeMakerEvents& events);

  // Shows the window with the recipe's fields, the text field holding the keyboard,
  // centred in `work_area` and wholly inside it. An empty `name` is proposed from the
  // text and follows it until the user edits it.
  void Open(const ThemeRecipe& recipe, const std::wstring& name, const RECT& work_area);
  void Close();

  // The recipe the fields describe now.
  ThemeRecipe Recipe() const;
  std::wstring Name() const;
  const win::PictureBox& Preview() const { return preview_; }
  // False from a change of a field until the preview has been drawn for it.
  bool PreviewUpToDate() const { return !preview_due_; }
  HWND Control(int id) const { return GetDlgItem(Handle(), id); }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  void CreateControls();
  // The colours Windows asks for now, on every control, the title bar and the preview.
  void FollowColourScheme();
  // Sizes and places the controls for `dpi`, in a font of that DPI; the window's own
  // size is OuterSizeFor(dpi), set by the caller.
  void Layout(UINT dpi);
  SIZE OuterSizeFor(UINT dpi) const;
  RelayoutForDpi Relayout();
  void ShowRecipe(const ThemeRecipe& recipe);
  void OnCommand(int id, int code);
  void ChooseColour(std::uint32_t& colour);
  void OnFieldChanged();
  void UpdatePreview();
  void SchedulePreview();
  void FollowReadingOrder();
  void Save();

  ThemeMakerEvents& events_;
  UINT dpi_ = 96;
  int client_width_ = 0;  // at dpi_, as laid out: wider where a language's texts need it
  win::GdiObject font_;
  win::SchemeColours colours_;
  win::GdiObject text_brush_;
  win::GdiObject outline_brush_;
  win::PictureBox preview_;
  std::uint32_t text_colour_ = 0xFFFFFF;
  std::uint32_t outline_colour_ = 0x202020;
  COLORREF custom_colours_[16] = {};
  // Fields are being filled in by the program, not typed by the user.
  bool filling_ = false;
  // The user typed a name of their own, so it no longer follows the text.
  bool name_edited_ = false;
  // A change waits for the preview timer.
  bool preview_due_ = false;
  // The user chose the alignment (or it came with the theme opened), so it no longer
  // follows the text's reading order.
  bool alignment_chosen_ = false;
  // The alignment of a text that reads left to right, while it follows the text.
  TextAlignment usual_alignment_ = TextAlignment::kCentre;
};

}  // namespace luvek
