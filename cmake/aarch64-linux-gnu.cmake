# Cross build for arm64 (the phones' processor) on a Debian machine: Debian's multiarch cross
# compiler, and the arm64 libraries that scripts/packages-arm64.txt installs beside the machine's
# own. What the build runs (Qt's moc, rcc and qmlcachegen, flatc, and the project's generators)
# comes from the machine itself: Qt's from QT_HOST_PATH, the project's from a host build tree
# (EKYC_HOST_TOOLS, cmake/HostTools.cmake). The tests run under qemu-user.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Debian keeps the arm64 libraries and their CMake and pkg-config files under the multiarch folders
# of /usr, beside the machine's own: the target's are found there, programs on the machine's path.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)

# Qt's own build tools, from the machine's Qt.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)

# Test programs run under qemu, with the arm64 C library that multiarch installs (libc6:arm64).
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static)
