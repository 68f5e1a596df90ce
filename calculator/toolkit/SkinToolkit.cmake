# The skin toolkit: drawing surface, skin pictures, skinned controls, keypads and the system services.
add_library(calc_skin STATIC
  toolkit/Surface.cpp
  toolkit/KeyedPicture.cpp
  toolkit/Transitions.cpp
  toolkit/SkinBitmap.cpp
  toolkit/SysUtil.cpp
  toolkit/SkinControl.cpp
  toolkit/SkinFrame.cpp
  toolkit/KeyLabels.cpp
  toolkit/KeyLabelFit.cpp
  toolkit/SkinButton.cpp
  toolkit/SkinLimits.cpp
  toolkit/KeypadPanel.cpp
  toolkit/MenuButton.cpp
  toolkit/ListButton.cpp)
target_include_directories(calc_skin PUBLIC toolkit)
target_compile_options(calc_skin PRIVATE ${FV_WARNINGS})
target_link_libraries(calc_skin PUBLIC calc_toolkit platform_imaging platform_wince gdi32 user32)

add_library(calc_skin_fixture STATIC toolkit/tests/SkinFixture.cpp)
target_include_directories(calc_skin_fixture PUBLIC toolkit/tests)
target_link_libraries(calc_skin_fixture PUBLIC platform_testing)
foreach(t Surface KeyedPicture SkinButton MenuButton KeypadPanel SysUtil)
  fv_add_test(calc_${t}_test SOURCES toolkit/tests/${t}_test.cpp LIBS calc_skin calc_skin_fixture)
  fv_copy_imgdecmp(calc_${t}_test)
endforeach()
target_link_libraries(calc_KeyedPicture_test PRIVATE msimg32)  # the system's keyed copy to compare with
# The image decoder library's pictures of oversized files, loaded as skins.
target_compile_definitions(calc_SysUtil_test PRIVATE
  IMGDECMP_FIXTURES="${CMAKE_SOURCE_DIR}/platform/imgdecmp/tests/fixtures")
# File names outside ASCII need a UTF-8 locale of the host for Wine; the test environment's own may be missing.
set_property(TEST calc_SysUtil_test APPEND PROPERTY ENVIRONMENT "LC_ALL=C.UTF-8")
