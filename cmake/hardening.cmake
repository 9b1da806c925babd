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
add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
add_link_options(LINKER:-z,relro LINKER:-z,now)
