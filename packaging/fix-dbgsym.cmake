# CPack post-build script: mends the vostal-dbgsym package CPack 3.25 makes.
# - Its md5sums name the files by their path in CPack's staging folder instead of
#   their installed path, so dpkg --verify and debsums would find none of them.
# - Like the dbgsym packages debhelper makes, its doc folder is a link to the main
#   package's, which holds the copyright and changelog.
find_program(DPKG_DEB dpkg-deb REQUIRED)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "-dbgsym_.*\\.ddeb$")
    continue()
  endif()
  set(root "${package}.unpacked")
  file(REMOVE_RECURSE "${root}")
  execute_process(COMMAND ${DPKG_DEB} --raw-extract "${package}" "${root}" COMMAND_ERROR_IS_FATAL ANY)
  file(STRINGS "${root}/DEBIAN/md5sums" sums)
  list(TRANSFORM sums REPLACE "^([0-9a-f]+  ).*/(usr/lib/debug/.*)$" "\\1\\2")
  list(JOIN sums "\n" sums)
  file(WRITE "${root}/DEBIAN/md5sums" "${sums}\n")
  file(MAKE_DIRECTORY "${root}/usr/share/doc")
  file(CREATE_LINK vostal "${root}/usr/share/doc/vostal-dbgsym" SYMBOLIC)
  execute_process(COMMAND ${DPKG_DEB} --root-owner-group --build "${root}" "${package}"
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${root}")
endforeach()
