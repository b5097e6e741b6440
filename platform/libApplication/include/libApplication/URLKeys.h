#pragma once

#include <map>
#include <string>

namespace Vorlix {

// The link keys of the product's web pages; the numbers are fixed because callers pass them.
enum URLKeys : int {
    INTEL_INSTALL_RSSDK_URL_rssdk = 1,
    INTEL_RSSDK_ABOUT_URL_rssdk = 2,
    VIDEOBLOCKS_URL_other_import = 3,
    AUDIOBLOCKS_URL_other_import = 4,
    GRAPHICSTOCK_URL_other_import = 5,
    COLLECTION_PROMO_FEED = 6,
    HOW_TO_CREATE_SLIDESHOW_URL_newprojectdialog = 13,
    USER_GUIDE_URL_newprojectdialog = 14,
    INTELMEDIA_ENCODING_MORE_URL_settings = 15,
    NVIDIA_ENCODING_MORE_URL_settings = 16,
    FAQ_URL_menu = 17,
    HOMEPAGE_URL_menu = 25,
    HOMEPAGE_URL_menuabout = 26,
    HOMEPAGE_URL_socialtab = 27,
    HOMEPAGE_URL = 28,
    DOWNLOAD_URL_checkupdatest = 29,
    HELP_URL_menu = 31,
    GET_LAME_URL = 32,
    LIVECHAT_URL_menu = 33,
    LIVECHAT_URL_other = 34,
    CONTACT_SUPPORT_menu = 41,
    GET_MORE_SOFTWARE_URL_menu = 42,
    CUSTOM_ABOUT_URL = 43,
    CUSTOM_ABOUT_CAPTION_URL = 44,
    THANK_FOR_INSTALL_URL = 45,
    THANK_FOR_REINSTALL_URL = 46,
    DRIVER_UPDATE_GUIDE_URL_other = 49,
    FORUM_URL_socialtab = 50,
    FORUM_URL_menu = 51,
    INSTAGRAM_URL_socialtab = 52,
    INSTAGRAM_URL_menu = 53,
    FACEBOOK_URL_socialtab = 54,
    FACEBOOK_URL_menu = 55,
    ODNOKLASSNIKI_URL_socialtab = 56,
    ODNOKLASSNIKI_URL_menu = 57,
    GOOGLE_PLUS_URL_socialtab = 58,
    GOOGLE_PLUS_URL_menu = 59,
    VKONTAKTE_URL_socialtab = 60,
    VKONTAKTE_URL_menu = 61,
    YOU_TUBE_URL_socialtab = 62,
    YOU_TUBE_URL_menu = 63,
    HOMEPAGE_URL_youtube_description = 64,
    CHECK_FOR_UPDATES_URL = 66,
    CHANGELOG_URL = 67,
    REVIEW_FOR_APPSTORE_URL = 68,
    LOSSLESS_ENCODING_MORE_URL_settings = 69,
    INSTRUCTION_FOR_CHANGED_SELECT_VIDEOCARDS_URL_kb_tip = 70,
    INSTRUCTION_FOR_ERROR_CHANNEL_SOUND_URL_kb_sound = 71,
    ECHOFOLD_URL_other = 72,
};

// Every link key with its key name, as the links manager knows it.
extern const std::map<URLKeys, std::string> g_UrlKeysMap;

} // namespace Vorlix
