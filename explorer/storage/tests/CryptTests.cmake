# The encrypted file format, with Python's cryptography package as the independent implementation.
fv_add_test(explorer_crypt_test
  SOURCES FileCrypt_test.cpp
  LIBS explorer_storage explorer_resources platform_testing)
target_compile_definitions(explorer_crypt_test PRIVATE
  FV_CRYPT_CROSSCHECK=L\"${CMAKE_CURRENT_LIST_DIR}/crypt_crosscheck.py\")
fv_crypt_dlls_beside(explorer_crypt_test)

# Encrypts and decrypts a large file, timed; run by bench-crypt.
add_executable(crypt_bench CryptBench.cpp)
target_compile_options(crypt_bench PRIVATE ${FV_WARNINGS})
target_link_libraries(crypt_bench PRIVATE explorer_storage explorer_resources -municode)
fv_crypt_dlls_beside(crypt_bench)
