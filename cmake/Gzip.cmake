# Debian wants the changelog and the man pages compressed, and reproducibly
# so: -n leaves the name and time stamp out of the gzip header.
function(glimpak_gzip source output)
    add_custom_command(
        OUTPUT ${output}
        COMMAND gzip -9 -n -c "${source}" > "${output}"
        DEPENDS "${source}"
        VERBATIM)
endfunction()
