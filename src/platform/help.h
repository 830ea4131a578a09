#pragma once
// Help for a window: every window's F1 and help command call
// platform::help().showHelp(context, language). The contexts are the
// program's help topics (0 main window and the about box, 10 settings, 20
// address printing, 30 mailing list builder, 60 customer list, 90 mail
// window, 100 recipient list editor, 110 row deletion, 120 CSV import). The
// program installs the help viewer; tests install a recorder.
namespace platform {

namespace helpcontext {
inline constexpr int Main = 0;
inline constexpr int CustomerList = 60;
inline constexpr int MailWindow = 90;
inline constexpr int RecipientList = 100;
inline constexpr int CsvImport = 120;
// The windows with a page of their own beyond those above.
inline constexpr int Settings = 10;
inline constexpr int AddressPrinting = 20;
inline constexpr int MailingListBuilder = 30;
inline constexpr int RowDeletion = 110;
} // namespace helpcontext

class HelpService {
public:
    virtual ~HelpService();
    // language: 0 German, any other value English.
    virtual void showHelp(int context, int language) = 0;
};

// The service in use; never null. Until one is installed, help requests are
// dropped.
HelpService& help();
// Installs a service (not owned); nullptr restores the one that drops them.
void setHelpService(HelpService* service);

} // namespace platform
