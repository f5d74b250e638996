# find_package(GLIMPAK): the imported executable GLIMPAK::glimpak-pack and
# glimpak_add_images(), which packs a game's images as a step of its build.
include("${CMAKE_CURRENT_LIST_DIR}/GLIMPAKTargets.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/GLIMPAKImages.cmake")
