# The Debian package, made by CPack from the install rules:
# `bash scripts/package.sh deb` builds it into build-release/.

# Linked as Debian links its own programs, with the tables of library
# addresses resolved at start and then made read-only.
target_link_options(morvella PRIVATE LINKER:-z,relro LINKER:-z,now)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME morvella)
set(CPACK_PACKAGE_VENDOR "the Morvella developers")
set(CPACK_PACKAGE_CONTACT "the Morvella developers <developers@morvella.example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL ${MORVELLA_HOMEPAGE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for the particle table of GTA Vice City and GTA III")
set(CPACK_PACKAGE_DESCRIPTION [=[
Morvella edits particle.cfg, the text file in the data folder of GTA Vice
City and of GTA III that defines every particle type of the game by a name
and its numbers (40 in Vice City, 37 in GTA III): colours and their fading,
size, rotation, animation frames, motion, life span, wind (Vice City only)
and flags.

It tells the file's game by its lines, lists the particle types by name and
shows the values of the chosen one in labelled fields, grouped as the game
uses them. Every edit is checked against the range of its column at once,
and saving writes the table back in the column layout the game reads,
keeping the old file as a backup on request. Menus and messages are in
German, the field captions in English. From a build script, the command
morvella --check FILE prints what the game reads otherwise in a file.]=])
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The libraries come from dpkg-shlibdeps. Qt's platform plugins are no library
# the program links, and Qt's own packages only recommend them, yet without
# them the editor cannot open its window.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
# The German texts of Qt's own dialogs; without them the buttons are English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)

include(CPack)
