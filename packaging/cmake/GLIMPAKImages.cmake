# glimpak_add_images(TARGET <name>
#                    IMAGES <file>... | FOLDER <folder>
#                    OUTPUT_DIRECTORY <folder>
#                    [TYPE lbm|png|both] [SIZE_KB <kb>]
#                    [JAVA_CLASS <name>] [JAVA_OUTPUT_DIRECTORY <folder>]
#                    [RESOURCE_PATH </folder>] [ORDER bytes|locale])
#
# Adds the target <name>, built by default, which packs the images with
# GLIMPAK::glimpak-pack into MixImage_<n>.dat chunks in OUTPUT_DIRECTORY and
# writes the loader: MixImageText.txt beside them, or with JAVA_CLASS the
# class, into JAVA_OUTPUT_DIRECTORY in its package's folders when that is
# given. FOLDER takes the folder's files of TYPE (lbm when not given); IMAGES
# takes the files as they are. The step has a depfile, so the build packs
# again when an image is changed, added to the folder or removed, and does
# nothing otherwise; chunks a longer pack left are removed. Relative folders
# are taken from the current source folder for the images and the current
# binary folder for the outputs, as add_custom_command takes them.
# ORDER bytes (the default here) packs in the names' byte order, the same on
# every machine; locale packs in the window's order.
#
# Sets <name>_LOADER to the loader's full path, for a Java step that
# compiles or packages it, and <name>_OUTPUTS to the files the step
# declares (the loader and the depfile).
function(glimpak_add_images)
    cmake_parse_arguments(PARSE_ARGV 0 arg ""
        "TARGET;FOLDER;OUTPUT_DIRECTORY;TYPE;SIZE_KB;JAVA_CLASS;JAVA_OUTPUT_DIRECTORY;RESOURCE_PATH;ORDER"
        "IMAGES")
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "glimpak_add_images: unknown arguments: ${arg_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT arg_TARGET OR NOT arg_OUTPUT_DIRECTORY)
        message(FATAL_ERROR "glimpak_add_images: TARGET and OUTPUT_DIRECTORY are required")
    endif()
    if((arg_FOLDER AND arg_IMAGES) OR (NOT arg_FOLDER AND NOT arg_IMAGES))
        message(FATAL_ERROR "glimpak_add_images: give either IMAGES or FOLDER")
    endif()
    if(arg_JAVA_OUTPUT_DIRECTORY AND NOT arg_JAVA_CLASS)
        message(FATAL_ERROR "glimpak_add_images: JAVA_OUTPUT_DIRECTORY goes with JAVA_CLASS")
    endif()
    if(NOT arg_ORDER)
        set(arg_ORDER bytes)
    endif()

    cmake_path(ABSOLUTE_PATH arg_OUTPUT_DIRECTORY BASE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
               NORMALIZE OUTPUT_VARIABLE out)
    set(options --yes --quiet --prune --order=${arg_ORDER} --out=${out})
    foreach(option TYPE SIZE_KB RESOURCE_PATH)
        if(arg_${option})
            string(REPLACE "_KB" "" name "${option}")
            string(REPLACE "_" "-" name "${name}")
            string(TOLOWER "${name}" name)
            list(APPEND options --${name}=${arg_${option}})
        endif()
    endforeach()

    if(arg_JAVA_CLASS)
        list(APPEND options --java-class=${arg_JAVA_CLASS})
        string(REGEX REPLACE "^.*\\." "" class_name "${arg_JAVA_CLASS}")
        set(loader_folder "${out}")
        if(arg_JAVA_OUTPUT_DIRECTORY)
            cmake_path(ABSOLUTE_PATH arg_JAVA_OUTPUT_DIRECTORY BASE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
                       NORMALIZE OUTPUT_VARIABLE java_out)
            list(APPEND options --java-out=${java_out})
            string(REGEX MATCH "^.*\\." package "${arg_JAVA_CLASS}")
            string(REPLACE "." "/" package "${package}")
            set(loader_folder "${java_out}/${package}")
        endif()
        set(loader "${loader_folder}/${class_name}.java")
    else()
        set(loader "${out}/MixImageText.txt")
    endif()
    cmake_path(NORMAL_PATH loader)

    set(sources)
    foreach(image IN LISTS arg_IMAGES arg_FOLDER)
        cmake_path(ABSOLUTE_PATH image BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE)
        list(APPEND sources "${image}")
    endforeach()
    # The depfile beside the step's other files of the build, out of the
    # image folder (ninja removes it after reading, changing that folder).
    set(depfile "${CMAKE_CURRENT_BINARY_DIR}/${arg_TARGET}.glimpak.d")
    # CMake's Makefiles (3.25) add each new depfile to the dependencies they
    # kept from the last, so that a removed image would be missing, and the
    # step run, on every build after; their record is dropped after each
    # pack, to be made again from the new depfile alone.
    set(forget)
    if(CMAKE_GENERATOR MATCHES "Makefiles")
        set(forget COMMAND "${CMAKE_COMMAND}" -E rm -f
            "${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${arg_TARGET}.dir/compiler_depend.internal")
    endif()
    add_custom_command(
        OUTPUT "${loader}"
        COMMAND GLIMPAK::glimpak-pack ${options} --depfile=${depfile} --depfile-target=${loader} -- ${sources}
        ${forget}
        DEPFILE "${depfile}"
        DEPENDS GLIMPAK::glimpak-pack
        COMMENT "Packing the images of ${arg_TARGET} into ${out}"
        VERBATIM)
    add_custom_target(${arg_TARGET} ALL DEPENDS "${loader}")
    set(${arg_TARGET}_LOADER "${loader}" PARENT_SCOPE)
    set(${arg_TARGET}_OUTPUTS "${loader};${depfile}" PARENT_SCOPE)
endfunction()
