# Settings of the build, compiled into one generated header (build_settings.h).
# None of them is a secret: keys and passwords never live in the build.
set(ZELVANE_BACKEND_URL "https://api.zelvane.app" CACHE STRING "Backend base address (ZELVANE_BACKEND_URL in the environment overrides it at run time)")
set(ZELVANE_CONTROL_UNIT_ADDRESS "192.168.4.1:443" CACHE STRING "Control unit access point: IP address and port (HTTPS)")
set(ZELVANE_CONTROL_UNIT_ROOT_CA ":/assets/network/rootCA.pem" CACHE STRING "Root certificate the control unit's interface is trusted by (a resource path or a file path)")
set(ZELVANE_FIREBASE_API_KEY "" CACHE STRING "Firebase option: API key (public client identifier)")
set(ZELVANE_FIREBASE_APP_ID "" CACHE STRING "Firebase option: application id")
set(ZELVANE_FIREBASE_MESSAGING_SENDER_ID "" CACHE STRING "Firebase option: messaging sender id")
set(ZELVANE_FIREBASE_PROJECT_ID "zelvane" CACHE STRING "Firebase option: project id")
set(ZELVANE_FIREBASE_STORAGE_BUCKET "" CACHE STRING "Firebase option: storage bucket")
set(ZELVANE_FIREBASE_BUNDLE_ID "com.Zelvane.Zelvane" CACHE STRING "Firebase option: bundle id")
set(ZELVANE_GUIDE_VIDEO_URL "https://media.zelvane.app/guides" CACHE STRING "Base address of the guide videos")
foreach(guide start techmaps indicators automatization task_tracker registry)
    string(TOUPPER ${guide} guide_upper)
    set(ZELVANE_GUIDE_${guide_upper}_URL "${ZELVANE_GUIDE_VIDEO_URL}/main-menu/${guide}.mp4" CACHE STRING
        "Main-menu guide video \"${guide}\" (https on the host of ZELVANE_GUIDE_VIDEO_URL)")
endforeach()
set(ZELVANE_INVITE_LINK_URL "https://zelvane.app/invite" CACHE STRING "Invitation link base address (only links of its scheme and host are accepted)")
set(ZELVANE_SHOP_URL "https://zelvane.app/shop" CACHE STRING "Shop page")
set(ZELVANE_PRIVACY_POLICY_URL "https://zelvane.app/privacy" CACHE STRING "Privacy policy page")
set(ZELVANE_SUPPORT_TELEGRAM_URL "https://t.me/zelvane_support" CACHE STRING "Support chat in a messenger")
set(ZELVANE_SUPPORT_WHATSAPP_URL "https://wa.me/00000000000" CACHE STRING "Support chat in a second messenger")

configure_file(${CMAKE_SOURCE_DIR}/cmake/build_settings.h.in ${CMAKE_BINARY_DIR}/generated/build_settings.h @ONLY)
