# expat (the XML parser of the statement import) from Debian's source package, cross-built once per build tree.
# Without DTD support: statements have none (the reader refuses one), and Debian's security patches test XML_DTD
# as a number, which expat's own CMake configuration leaves empty.
include(ExternalProject)
set(EXPAT_SOURCE_DIR "${CMAKE_SOURCE_DIR}/third_party/expat/expat" CACHE PATH "")
set(_expat_prefix ${CMAKE_BINARY_DIR}/deps/expat)
ExternalProject_Add(expat_ext
  SOURCE_DIR ${EXPAT_SOURCE_DIR}
  BINARY_DIR ${CMAKE_BINARY_DIR}/deps/expat-build
  INSTALL_DIR ${_expat_prefix}
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE} -DCMAKE_BUILD_TYPE=Release
             -DCMAKE_INSTALL_PREFIX=<INSTALL_DIR> -DCMAKE_INSTALL_LIBDIR=lib -DEXPAT_SHARED_LIBS=OFF
             -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF
             -DEXPAT_BUILD_PKGCONFIG=OFF -DEXPAT_DTD=OFF
  BUILD_BYPRODUCTS ${_expat_prefix}/lib/libexpat.a
  UPDATE_COMMAND "" PATCH_COMMAND "")
file(MAKE_DIRECTORY ${_expat_prefix}/include)
add_library(EXPAT::EXPAT STATIC IMPORTED GLOBAL)
set_target_properties(EXPAT::EXPAT PROPERTIES IMPORTED_LOCATION ${_expat_prefix}/lib/libexpat.a
                      INTERFACE_INCLUDE_DIRECTORIES ${_expat_prefix}/include
                      INTERFACE_COMPILE_DEFINITIONS XML_STATIC)
add_dependencies(EXPAT::EXPAT expat_ext)
