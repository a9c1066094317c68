# Makes the certificates of the TLS tests in OUT_DIR with OPENSSL:
#   test-ca.pem                          a root the pinned client is given
#   server.pem, server-key.pem           127.0.0.1 and localhost, signed by test-ca
#   other-ca.pem                         a second, unrelated root
#   other-server.pem, other-server-key.pem   the same names, signed by other-ca
# Run with: cmake -DOPENSSL=... -DOUT_DIR=... -P make_test_certificates.cmake

function(run)
    execute_process(COMMAND ${OPENSSL} ${ARGN} WORKING_DIRECTORY ${OUT_DIR}
                    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "openssl ${ARGN} failed: ${errors}")
    endif()
endfunction()

function(make_ca name)
    run(req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 3650
        -keyout ${name}-key.pem -out ${name}.pem -subj "/CN=Zelvane ${name}"
        -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign")
endfunction()

function(make_server name ca)
    run(req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes
        -keyout ${name}-key.pem -out ${name}.csr -subj "/CN=localhost")
    run(x509 -req -in ${name}.csr -CA ${ca}.pem -CAkey ${ca}-key.pem -set_serial 0x${serial}
        -days 3650 -extfile server.ext -out ${name}.pem)
endfunction()

file(MAKE_DIRECTORY ${OUT_DIR})
file(WRITE ${OUT_DIR}/server.ext
    "subjectAltName=IP:127.0.0.1,DNS:localhost\n"
    "basicConstraints=CA:FALSE\n"
    "keyUsage=critical,digitalSignature,keyEncipherment\n"
    "extendedKeyUsage=serverAuth\n")
string(RANDOM LENGTH 16 ALPHABET 0123456789abcdef serial)
make_ca(test-ca)
make_ca(other-ca)
make_server(server test-ca)
make_server(other-server other-ca)
