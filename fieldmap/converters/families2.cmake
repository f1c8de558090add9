# Converter families of trunk, voice-mail, extension-port, bit-field, phantom, hunting-group,
# ISDN call-handling and CLIP/COLP settings.
target_sources(zb_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BitFields.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CellFields.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClipColp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExtPortSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HuntGroups.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IsdnCallHandling.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PhantomQuickDial.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TrunkSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VoiceMail.cpp)
