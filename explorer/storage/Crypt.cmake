# File encryption: Blowfish from libgcrypt (Debian's mingw-w64 build, a DLL with libgpg-error beside it)
# and the CRC-32 from zlib.
find_path(FV_GCRYPT_INCLUDE_DIR gcrypt.h REQUIRED)
find_file(FV_GCRYPT_DLL libgcrypt-20.dll PATHS /usr/x86_64-w64-mingw32/bin REQUIRED)
find_file(FV_GPG_ERROR_DLL libgpg-error-0.dll PATHS /usr/x86_64-w64-mingw32/bin REQUIRED)
# Loaded at the first encryption, not at the program's start.
fv_delay_import(gcrypt libgcrypt-20.dll)
set(FV_CRYPT_DLLS ${FV_GCRYPT_DLL} ${FV_GPG_ERROR_DLL} CACHE INTERNAL "")

target_sources(explorer_storage PRIVATE ${CMAKE_CURRENT_LIST_DIR}/BlowfishCipher.cpp
               ${CMAKE_CURRENT_LIST_DIR}/FileCrypt.cpp)
target_include_directories(explorer_storage PUBLIC ${FV_GCRYPT_INCLUDE_DIR})
target_link_libraries(explorer_storage PUBLIC delay_gcrypt zlib_static)

# Puts the cipher's DLLs beside a program that encrypts.
function(fv_crypt_dlls_beside target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${FV_CRYPT_DLLS} $<TARGET_FILE_DIR:${target}>)
endfunction()
