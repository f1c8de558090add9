# Converter families of flexible keys, DSS console pairs, extension port fields, feature flags
# and the other extension settings.
target_sources(zb_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DssPairs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExtOtherSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExtPortFields.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FeatureFlags.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FlexibleKeys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FlexibleKeyInfo.cpp)
