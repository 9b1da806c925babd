# The hardening Debian builds its packages with (what `dpkg-buildflags`
# gives with hardening=+all): stack protector, fortified C library calls,
# format-string checks, position-independent executables, and read-only
# relocations bound at start-up. For every program, tools and tests too.
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
# The fortified calls need the optimiser; a Debug build would only warn.
# Undefined first, so a level given in CXXFLAGS is replaced without a warning.
# The test programs' own code is left out (the game's libraries they link
# are fortified): it drops the results of system, fread and freopen on
# purpose, which the fortified headers warn about.
add_compile_options(
  "$<$<AND:$<NOT:$<CONFIG:Debug>>,$<NOT:$<STREQUAL:$<TARGET_PROPERTY:SOURCE_DIR>,${CMAKE_SOURCE_DIR}/tests>>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
add_link_options(LINKER:-z,relro LINKER:-z,now)
