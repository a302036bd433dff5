# The HTML 4 reference: one page per element of elements.tsv, written by make-reference.py into
# reference/<category>/<element>.html beside the program, with reference/index.html and its style
# sheet. The page list is read from the table here, so the install step knows every page.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(PLOVANE_REFERENCE_TABLE ${CMAKE_CURRENT_LIST_DIR}/elements.tsv)
set(PLOVANE_REFERENCE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/make-reference.py)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PLOVANE_REFERENCE_TABLE})

file(STRINGS ${PLOVANE_REFERENCE_TABLE} plovane_reference_lines ENCODING UTF-8)
set(plovane_reference_pages reference/index.html reference/reference.css)
foreach(line IN LISTS plovane_reference_lines)
    if(line MATCHES "^([a-z0-9]+)\t([a-z]+)\t")
        list(APPEND plovane_reference_pages reference/${CMAKE_MATCH_2}/${CMAKE_MATCH_1}.html)
    endif()
endforeach()
list(TRANSFORM plovane_reference_pages PREPEND ${PLOVANE_PROGRAM_DIR}/ OUTPUT_VARIABLE plovane_reference_outputs)

add_custom_command(OUTPUT ${plovane_reference_outputs}
    COMMAND Python3::Interpreter ${PLOVANE_REFERENCE_SCRIPT} ${PLOVANE_REFERENCE_TABLE} ${PLOVANE_PROGRAM_DIR}/reference
    DEPENDS ${PLOVANE_REFERENCE_TABLE} ${PLOVANE_REFERENCE_SCRIPT} VERBATIM)
add_custom_target(plovane_reference ALL DEPENDS ${plovane_reference_outputs})
plovane_program_output(plovane_reference ${plovane_reference_pages})

# The style sheet reference: one page per property of properties.tsv, by the same script, into
# css-reference/<group>/<property>.html with css-reference/index.html.
set(PLOVANE_CSS_REFERENCE_TABLE ${CMAKE_CURRENT_LIST_DIR}/properties.tsv)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PLOVANE_CSS_REFERENCE_TABLE})
file(STRINGS ${PLOVANE_CSS_REFERENCE_TABLE} plovane_css_reference_lines ENCODING UTF-8)
set(plovane_css_reference_pages css-reference/index.html css-reference/reference.css)
foreach(line IN LISTS plovane_css_reference_lines)
    if(line MATCHES "^([a-z-]+)\t([a-z]+)\t")
        list(APPEND plovane_css_reference_pages css-reference/${CMAKE_MATCH_2}/${CMAKE_MATCH_1}.html)
    endif()
endforeach()
list(TRANSFORM plovane_css_reference_pages PREPEND ${PLOVANE_PROGRAM_DIR}/ OUTPUT_VARIABLE plovane_css_reference_outputs)

add_custom_command(OUTPUT ${plovane_css_reference_outputs}
    COMMAND Python3::Interpreter ${PLOVANE_REFERENCE_SCRIPT} --css ${PLOVANE_CSS_REFERENCE_TABLE} ${PLOVANE_PROGRAM_DIR}/css-reference
    DEPENDS ${PLOVANE_CSS_REFERENCE_TABLE} ${PLOVANE_REFERENCE_SCRIPT} VERBATIM)
add_custom_target(plovane_css_reference ALL DEPENDS ${plovane_css_reference_outputs})
plovane_program_output(plovane_css_reference ${plovane_css_reference_pages})
