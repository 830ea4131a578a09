#pragma once
// Qt's own texts (standard buttons such as Yes/No/Cancel, the file dialogs,
// the edit boxes' context menus) and our default message box captions in the
// UI language. Qt's German translation comes from the system's Qt
// translations (Debian: qt6-translations-l10n); without it they stay English.
namespace platform {

// 0 German, any other value English. Widgets made afterwards use it; shown
// ones that handle QEvent::LanguageChange follow at once.
void setQtLanguage(int uiLanguage);
// The language last set (English before the first call).
int qtLanguage();

} // namespace platform
