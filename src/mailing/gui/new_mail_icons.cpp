/*
 * Picks the online indicator's two pictures from the icon theme, each with a standard style
 * picture as fallback.
 */
#include "mailing/gui/new_mail_icons.h"

namespace mailing {

QIcon onlineIcon()
{
    return mailIcon({"network-transmit-receive", "network-wired"}, QStyle::SP_DialogYesButton);
}

QIcon offlineIcon()
{
    return mailIcon({"network-error", "network-offline"}, QStyle::SP_DialogNoButton);
}

} // namespace mailing
