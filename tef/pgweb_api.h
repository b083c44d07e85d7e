/*
 * Fixes the binary contract between the checkout and the payment library; it holds declarations
 * and compile-time checks, with no run-time code. A transaction runs from PW_iNewTransac through
 * PW_iAddParam to PW_iExecTransac, which may hand back PW_GetData records asking for more; the
 * answers go in under each record's wIdentificador before the next PW_iExecTransac. Results are
 * then read with PW_iGetResult and the outcome is settled with PW_iConfirmation. No call passes a
 * session handle, so the current transaction is state inside the library and the order of calls
 * matters. Widths, packing and numbers must stay equal on both sides.
 */
#ifndef TEF_PGWEB_API_H
#define TEF_PGWEB_API_H
/*
 * Interface of the PayGo Web client library, libPGWebLib.so, as this system calls it: the
 * code types with their widths, every code with its number, the two records the library
 * fills and the 27 entry points. The checkout loads the library with dlopen and looks each
 * entry point up by its name; the stand-in library (standins/pgweb) implements these same
 * declarations, so both sides agree on every number and layout below.
 *
 * Texts: every text crosses the boundary as a NUL-terminated string in Windows-1252, in
 * both directions (parameters, results, records, PIN-pad displays). The caller converts
 * with util::Utf8ToCp1252 before a call and util::Cp1252ToUtf8 after it; a character
 * Windows-1252 lacks arrives as "?".
 *
 * Numbering: the codes the published tables give keep their numbers. Each name a table
 * lists without a number takes the number after the name before it, in the table's order,
 * inside the table's ranges: PWINFO names lie between their numbered neighbours (the last
 * name, PWINFO_CONFTRANSIDENT, follows PWINFO_UNIQUEID, so the result collection, which
 * stops at PWINFO_UNIQUEID, never reads it); PWRET names use 0, -2599 to -2417, -2200 to
 * -2100 (the PIN-pad family, from PWRET_PPS_XXX on, starts that range), -402 and -400.
 * A host that refuses a transaction answers PWRET_FROMHOST; a connection lost after the
 * host approved answers PWRET_HOSTCONNLOST. PWOFF_OFFMAXTABERR keeps the prefix the table
 * gives it.
 *
 * Each list below is X(name, number) per code, in the table's order: the constants here
 * and the name tables of the checkout are both made from them.
 */
#include <stdint.h>

/* Signed because every code but PWRET_OK is negative; the lowest, -2599, fits in 16 bits. Held in
   an unsigned 16-bit variable it would read 62937 and match no constant. */
typedef int16_t PWRET;   /* return codes */
/* Unsigned matters here: PWINFO_UNIQUEID is 49040, above the 32767 that a signed 16-bit type can
   hold, and would come out as -16496. */
typedef uint16_t PWINFO; /* information items: parameters and results */
/* The highest operation, 254, nearly fills the 8 bits, so a number above 255 cannot be added
   without changing the calls and records. C++ streams print a uint8_t as a character; convert it
   to int before writing it to a log. */
typedef uint8_t PWOPER;  /* operations */
/* All 32 bits are needed. Cut to 16 bits, the seven statuses from PWCNF_REV_PRN_AUT to
   PWCNF_REV_FISC_AUT would collapse into one number: 78129 - 65536 and 602417 - 9 * 65536 are both
   12593. */
typedef uint32_t PWCNF;  /* confirmation statuses */
/* The numbers run from 1 to 20 with gaps at 4, 7, 8 and 15, so a table indexed by type needs
   entries for the unused places, and a switch needs a default. */
typedef uint8_t PWDAT;   /* data-request types */
/* A single choice and not a set of bits: 3 is PWVAL_CPF_CNPJ, not PWVAL_NaoVazio (1) combined with
   PWVAL_Modulo10 (2). Compare for equality. */
typedef uint8_t PWVAL;   /* validations of a typed field */
/* The numbers overlap as bits: 3 contains 1 and 2, and 7 contains 3. A bit test for PWTYP_Numerico
   therefore also succeeds on PWTYP_AlfaNume and PWTYP_AlfaNumEsp; compare the whole value when
   exactly one type is meant. */
typedef uint8_t PWTYP;   /* entry types of a typed field */
/* Kept at 16 bits although the numbers stop at 14, because this is the width PW_iPPGetUserData
   takes for its first argument. */
typedef uint16_t PWDPIN; /* prompts of the PIN pad's own data capture */

/* Information items (PWINFO): 159 names. */
#define PGWEB_PWINFO_LIST(X)          \
  X(PWINFO_RET, 0)                    \
  X(PWINFO_OPERATION, 2)              \
  X(PWINFO_PPPPWD, 3)                 \
  X(PWINFO_LOCALIP, 4)                \
  X(PWINFO_GATEWAY, 5)                \
  X(PWINFO_SUBNETMASK, 6)             \
  X(PWINFO_SSID, 7)                   \
  X(PWINFO_POSID, 17)                 \
  X(PWINFO_AUTNAME, 21)               \
  X(PWINFO_AUTVER, 22)                \
  X(PWINFO_AUTDEV, 23)                \
  X(PWINFO_DESTTCPIP, 27)             \
  X(PWINFO_MERCHCNPJCPF, 28)          \
  X(PWINFO_AUTCAP, 36)                \
  X(PWINFO_TOTAMNT, 37)               \
  X(PWINFO_CURRENCY, 38)              \
  X(PWINFO_CURREXP, 39)               \
  X(PWINFO_FISCALREF, 40)             \
  X(PWINFO_CARDTYPE, 41)              \
  X(PWINFO_PRODUCTNAME, 42)           \
  X(PWINFO_DATETIME, 49)              \
  X(PWINFO_REQNUM, 50)                \
  X(PWINFO_AUTHSYST, 53)              \
  X(PWINFO_VIRTMERCH, 54)             \
  X(PWINFO_AUTMERCHID, 56)            \
  X(PWINFO_PHONEFULLNO, 57)           \
  X(PWINFO_FINTYPE, 59)               \
  X(PWINFO_INSTALLMENTS, 60)          \
  X(PWINFO_INSTALLMDATE, 61)          \
  X(PWINFO_PRODUCTID, 62)             \
  X(PWINFO_RESULTMSG, 66)             \
  X(PWINFO_CNFREQ, 67)                \
  X(PWINFO_AUTLOCREF, 68)             \
  X(PWINFO_AUTEXTREF, 69)             \
  X(PWINFO_AUTHCODE, 70)              \
  X(PWINFO_AUTRESPCODE, 71)           \
  X(PWINFO_AUTDATETIME, 72)           \
  X(PWINFO_DISCOUNTAMT, 73)           \
  X(PWINFO_CASHBACKAMT, 74)           \
  X(PWINFO_CARDNAME, 75)              \
  X(PWINFO_ONOFF, 76)                 \
  X(PWINFO_BOARDINGTAX, 77)           \
  X(PWINFO_TIPAMOUNT, 78)             \
  X(PWINFO_INSTALLM1AMT, 79)          \
  X(PWINFO_INSTALLMAMNT, 80)          \
  X(PWINFO_RCPTFULL, 82)              \
  X(PWINFO_RCPTMERCH, 83)             \
  X(PWINFO_RCPTCHOLDER, 84)           \
  X(PWINFO_RCPTCHSHORT, 85)           \
  X(PWINFO_TRNORIGDATE, 87)           \
  X(PWINFO_TRNORIGNSU, 88)            \
  X(PWINFO_SALDOVOUCHER, 89)          \
  X(PWINFO_TRNORIGAMNT, 96)           \
  X(PWINFO_TRNORIGAUTH, 98)           \
  X(PWINFO_LANGUAGE, 99)              \
  X(PWINFO_PROCESSMSG, 111)           \
  X(PWINFO_TRNORIGREQNUM, 114)        \
  X(PWINFO_TRNORIGTIME, 115)          \
  X(PWINFO_CNCDSPMSG, 116)            \
  X(PWINFO_CNCPPMSG, 117)             \
  X(PWINFO_TRNORIGLOCREF, 120)        \
  X(PWINFO_AUTHSYSTEXTENDED, 121)     \
  X(PWINFO_CARDENTMODE, 192)          \
  X(PWINFO_CARDFULLPAN, 193)          \
  X(PWINFO_CARDEXPDATE, 194)          \
  X(PWINFO_CARDNAMESTD, 196)          \
  X(PWINFO_PRODNAMEDESC, 197)         \
  X(PWINFO_CARDPARCPAN, 200)          \
  X(PWINFO_CHOLDVERIF, 201)           \
  X(PWINFO_EMVRESPCODE, 202)          \
  X(PWINFO_AID, 203)                  \
  X(PWINFO_BARCODENTMODE, 233)        \
  X(PWINFO_BARCODE, 234)              \
  X(PWINFO_MERCHADDDATA1, 235)        \
  X(PWINFO_MERCHADDDATA2, 236)        \
  X(PWINFO_MERCHADDDATA3, 237)        \
  X(PWINFO_MERCHADDDATA4, 243)        \
  X(PWINFO_RCPTPRN, 244)              \
  X(PWINFO_AUTHMNGTUSER, 245)         \
  X(PWINFO_AUTHTECHUSER, 246)         \
  X(PWINFO_MERCHNAMERCPT, 247)        \
  X(PWINFO_PRODESTABRCPT, 248)        \
  X(PWINFO_PRODCLIRCPT, 249)          \
  X(PWINFO_EMVCRYPTTYPE, 250)         \
  X(PWINFO_TRNORIGAUTHCODE, 254)      \
  X(PWINFO_PAYMNTTYPE, 7969)          \
  X(PWINFO_GRAPHICRCPHEADER, 7970)    \
  X(PWINFO_GRAPHICRCPFOOTER, 7971)    \
  X(PWINFO_CHOLDERNAME, 7992)         \
  X(PWINFO_MERCHNAMEPDC, 7993)        \
  X(PWINFO_TRANSACDESCRIPT, 7994)     \
  X(PWINFO_ARQC, 7995)                \
  X(PWINFO_DEFAULTCARDPARCPAN, 8002)  \
  X(PWINFO_SOFTDESCRIPTOR, 8003)      \
  X(PWINFO_RCPTADDINFOESTABCLI, 8004) \
  X(PWINFO_RCPTADDINFOCLI, 8005)      \
  X(PWINFO_RCPTADDINFOESTAB, 8006)    \
  X(PWINFO_SPLITPAYMENT, 8007)        \
  X(PWINFO_AUTHPOSQRCODE, 8055)       \
  X(PWINFO_WALLETUSERIDTYPE, 8056)    \
  X(PWINFO_RCPTECVID, 8057)           \
  X(PWINFO_USINGPINPAD, 32513)        \
  X(PWINFO_PPCOMMPORT, 32514)         \
  X(PWINFO_IDLEPROCTIME, 32516)       \
  X(PWINFO_PNDAUTHSYST, 32517)        \
  X(PWINFO_PNDVIRTMERCH, 32518)       \
  X(PWINFO_PNDREQNUM, 32519)          \
  X(PWINFO_PNDAUTLOCREF, 32520)       \
  X(PWINFO_PNDAUTEXTREF, 32521)       \
  X(PWINFO_LOCALINFO1, 32522)         \
  X(PWINFO_SERVERPND, 32523)          \
  X(PWINFO_PPINFO, 32533)             \
  X(PWINFO_RESULTID, 32534)           \
  X(PWINFO_DSPCHECKOUT1, 32535)       \
  X(PWINFO_DSPCHECKOUT2, 32536)       \
  X(PWINFO_DSPCHECKOUT3, 32537)       \
  X(PWINFO_DSPCHECKOUT4, 32538)       \
  X(PWINFO_DSPCHECKOUT5, 32539)       \
  X(PWINFO_CTLSCAPTURE, 32540)        \
  X(PWINFO_CHOLDERGRARCP, 32541)      \
  X(PWINFO_MERCHGRARCP, 32542)        \
  X(PWINFO_AUTADDRESS, 32543)         \
  X(PWINFO_APN, 32544)                \
  X(PWINFO_LIBVERSION, 32545)         \
  X(PWINFO_TSTKEYTYPE, 32546)         \
  X(PWINFO_TKPINDUKPT3DES, 32547)     \
  X(PWINFO_TKPINMK3DES, 32548)        \
  X(PWINFO_TKPINMKDES, 32549)         \
  X(PWINFO_TKDADOSDUKPT3DES, 32550)   \
  X(PWINFO_TKDADOSMK3DES, 32551)      \
  X(PWINFO_TKDADOSMKDES, 32552)       \
  X(PWINFO_DSPTESTKEY, 32553)         \
  X(PWINFO_GETKSNPIN, 32554)          \
  X(PWINFO_GETKSNDATA, 32555)         \
  X(PWINFO_PINDUKPT3DESNAME, 32556)   \
  X(PWINFO_PINMK3DESNAME, 32557)      \
  X(PWINFO_PINMKDESNAME, 32558)       \
  X(PWINFO_DATADUKPT3DESNAME, 32559)  \
  X(PWINFO_DATAMK3DESNAME, 32560)     \
  X(PWINFO_DATAMKDESNAME, 32561)      \
  X(PWINFO_SERNUM, 32562)             \
  X(PWINFO_MACADDR, 32563)            \
  X(PWINFO_IMEI, 32564)               \
  X(PWINFO_IPADDRESS, 32565)          \
  X(PWINFO_SSID_IDX, 32566)           \
  X(PWINFO_DNSSERVER_P, 32567)        \
  X(PWINFO_DNSSERVER_S, 32568)        \
  X(PWINFO_OSVERSION, 32569)          \
  X(PWINFO_APPDOWNLOADVER, 32570)     \
  X(PWINFO_DSPQRPREF, 32592)          \
  X(PWINFO_SELFATT, 32593)            \
  X(PWINFO_GRAPHICRCP, 32594)         \
  X(PWINFO_OPERATIONORIG, 32595)      \
  X(PWINFO_DUEAMNT, 32596)            \
  X(PWINFO_READJUSTEDAMNT, 32597)     \
  X(PWINFO_TRNORIGDATETIME, 32598)    \
  X(PWINFO_DATETIMERCPT, 48910)       \
  X(PWINFO_UNIQUEID, 49040)           \
  X(PWINFO_CONFTRANSIDENT, 49041)

/* Return codes (PWRET): 194 names. */
#define PGWEB_PWRET_LIST(X)             \
  X(PWRET_OK, 0)                        \
  X(PWRET_FROMHOSTPENDTRN, -2599)       \
  X(PWRET_FROMHOSTPOSAUTHERR, -2598)    \
  X(PWRET_FROMHOSTUSRAUTHERR, -2597)    \
  X(PWRET_FROMHOST, -2596)              \
  X(PWRET_TLVERR, -2595)                \
  X(PWRET_SRVINVPARAM, -2594)           \
  X(PWRET_REQPARAM, -2593)              \
  X(PWRET_HOSTCONNUNK, -2592)           \
  X(PWRET_INTERNALERR, -2591)           \
  X(PWRET_BLOCKED, -2590)               \
  X(PWRET_FROMHOSTTRNNFOUND, -2589)     \
  X(PWRET_PARAMSFILEERR, -2588)         \
  X(PWRET_NOCARDENTMODE, -2587)         \
  X(PWRET_INVALIDVIRTMERCH, -2586)      \
  X(PWRET_HOSTTIMEOUT, -2585)           \
  X(PWRET_CONFIGREQUIRED, -2584)        \
  X(PWRET_HOSTCONNERR, -2583)           \
  X(PWRET_HOSTCONNLOST, -2582)          \
  X(PWRET_FILEERR, -2581)               \
  X(PWRET_PINPADERR, -2580)             \
  X(PWRET_MAGSTRIPEERR, -2579)          \
  X(PWRET_PPCRYPTERR, -2578)            \
  X(PWRET_SSLCERTERR, -2577)            \
  X(PWRET_SSLNCONN, -2576)              \
  X(PWRET_GPRSATTACHFAILED, -2575)      \
  X(PWRET_EMVDENIEDCARD, -2574)         \
  X(PWRET_EMVDENIEDHOST, -2573)         \
  X(PWRET_NOLINE, -2572)                \
  X(PWRET_NOANSWER, -2571)              \
  X(PWRET_SYNCERROR, -2570)             \
  X(PWRET_CRCERR, -2569)                \
  X(PWRET_DECOMPERR, -2568)             \
  X(PWRET_PROTERR, -2567)               \
  X(PWRET_NOSIM, -2566)                 \
  X(PWRET_SIMERROR, -2565)              \
  X(PWRET_SIMBLOCKED, -2564)            \
  X(PWRET_PPPNEGFAILED, -2563)          \
  X(PWRET_WIFICONNERR, -2562)           \
  X(PWRET_WIFINOTFOUND, -2561)          \
  X(PWRET_COMPERR, -2560)               \
  X(PWRET_INVALIDCPFCNPJ, -2559)        \
  X(PWRET_APNERROR, -2558)              \
  X(PWRET_WIFIAUTHERROR, -2557)         \
  X(PWRET_QRCODEERR, -2556)             \
  X(PWRET_QRCODENOTSUPPORTED, -2555)    \
  X(PWRET_QRCODENOTFOUND, -2554)        \
  X(PWRET_DEFAULT_COMM_ERROR, -2553)    \
  X(PWRET_CTLSMAGSTRIPENOTALLOW, -2552) \
  X(PWRET_PARAMSFILEERRSIZE, -2551)     \
  X(PWRET_EXPLOGMEMERR, -2550)          \
  X(PWRET_EXPLOGPOSTERR, -2549)         \
  X(PWRET_EXPLOGCONFIGERR, -2548)       \
  X(PWRET_INVPARAM, -2499)              \
  X(PWRET_NOTINST, -2498)               \
  X(PWRET_MOREDATA, -2497)              \
  X(PWRET_NODATA, -2496)                \
  X(PWRET_DISPLAY, -2495)               \
  X(PWRET_INVCALL, -2494)               \
  X(PWRET_NOTHING, -2493)               \
  X(PWRET_BUFOVFLW, -2492)              \
  X(PWRET_CANCEL, -2491)                \
  X(PWRET_TIMEOUT, -2490)               \
  X(PWRET_PPNOTFOUND, -2489)            \
  X(PWRET_TRNNOTINIT, -2488)            \
  X(PWRET_DLLNOTINIT, -2487)            \
  X(PWRET_FALLBACK, -2486)              \
  X(PWRET_WRITERR, -2485)               \
  X(PWRET_PPCOMERR, -2484)              \
  X(PWRET_NOMANDATORY, -2483)           \
  X(PWRET_INVALIDTRN, -2482)            \
  X(PWRET_OFFINVCAP, -2481)             \
  X(PWRET_OFFNOCARDENTMODE, -2480)      \
  X(PWRET_OFFINVCARDENTMODE, -2479)     \
  X(PWRET_OFFNOTABLECARDRANGE, -2478)   \
  X(PWRET_OFFNOTABLEPRODUCT, -2477)     \
  X(PWRET_OFFNOCARDFULLPAN, -2476)      \
  X(PWRET_OFFINVCARDEXPDT, -2475)       \
  X(PWRET_OFFCARDEXP, -2474)            \
  X(PWRET_OFFNOTRACKS, -2473)           \
  X(PWRET_OFFTRACKERR, -2472)           \
  X(PWRET_OFFCHIPMANDATORY, -2471)      \
  X(PWRET_OFFINVCARD, -2470)            \
  X(PWRET_OFFINVCURR, -2469)            \
  X(PWRET_OFFINVAMOUNT, -2468)          \
  X(PWRET_OFFGREATERAMNT, -2467)        \
  X(PWRET_OFFLOWERAMNT, -2466)          \
  X(PWRET_OFFGREATERINST, -2465)        \
  X(PWRET_OFFLOWERINST, -2464)          \
  X(PWRET_OFFINVCARDTYPE, -2463)        \
  X(PWRET_OFFINVFINTYPE, -2462)         \
  X(PWRET_OFFINVINST, -2461)            \
  X(PWRET_OFFGREATERINSTNUM, -2460)     \
  X(PWRET_OFFLOWERINSTNUM, -2459)       \
  X(PWRET_OFFMANDATORYCVV, -2458)       \
  X(PWRET_OFFINVLASTFOUR, -2457)        \
  X(PWRET_OFFNOAID, -2456)              \
  X(PWRET_OFFNOFALLBACK, -2455)         \
  X(PWRET_OFFNOPINPAD, -2454)           \
  X(PWRET_OFFNOAPOFF, -2453)            \
  X(PWRET_OFFTRNNEEDPP, -2452)          \
  X(PWRET_OFFCARDNACCEPT, -2451)        \
  X(PWRET_OFFTABLEERR, -2450)           \
  X(PWOFF_OFFMAXTABERR, -2449)          \
  X(PWRET_OFFINTERNAL1, -2448)          \
  X(PWRET_OFFINTERNAL2, -2447)          \
  X(PWRET_OFFINTERNAL3, -2446)          \
  X(PWRET_OFFINTERNAL4, -2445)          \
  X(PWRET_OFFINTERNAL5, -2444)          \
  X(PWRET_OFFINTERNAL6, -2443)          \
  X(PWRET_OFFINTERNAL7, -2442)          \
  X(PWRET_OFFINTERNAL8, -2441)          \
  X(PWRET_OFFINTERNAL9, -2440)          \
  X(PWRET_OFFINTERNAL10, -2439)         \
  X(PWRET_OFFINTERNAL11, -2438)         \
  X(PWRET_OFFNOPRODUCT, -2437)          \
  X(PWRET_OFFINTERNAL12, -2436)         \
  X(PWRET_OFFINTERNAL13, -2435)         \
  X(PWRET_OFFINTERNAL14, -2434)         \
  X(PWRET_NOPINPAD, -2433)              \
  X(PWRET_OFFINTERNAL15, -2432)         \
  X(PWRET_OFFINTERNAL16, -2431)         \
  X(PWRET_ABECSERRCOM, -2430)           \
  X(PWRET_OFFCFGNOCARDRANGE, -2429)     \
  X(PWRET_OFFCFGNOPRODUCT, -2428)       \
  X(PWRET_OFFCFGNOTRANSACTION, -2427)   \
  X(PWRET_OFFINTERNAL17, -2426)         \
  X(PWRET_OFFINTERNAL18, -2425)         \
  X(PWRET_PPABORT, -2424)               \
  X(PWRET_OFFINTERNAL19, -2423)         \
  X(PWRET_PPERRTREATMENT, -2422)        \
  X(PWRET_INVPAYMENTMODE, -2421)        \
  X(PWRET_OFFINVALIDOPER, -2420)        \
  X(PWRET_OFFINTERNAL20, -2419)         \
  X(PWRET_OFFINTERNAL21, -2418)         \
  X(PWRET_PPS_XXX, -2200)               \
  X(PWRET_PPS_CTLSSAPPNAUT, -2199)      \
  X(PWRET_PPS_CTLSSAPPNAV, -2198)       \
  X(PWRET_PPS_CTLSSPROBLEMS, -2197)     \
  X(PWRET_PPS_CTLSSINVALIDAT, -2196)    \
  X(PWRET_PPS_CTLSSCOMMERR, -2195)      \
  X(PWRET_PPS_CTLSSMULTIPLE, -2194)     \
  X(PWRET_PPS_ERRFALLBACK, -2193)       \
  X(PWRET_PPS_VCINVCURR, -2192)         \
  X(PWRET_PPS_CARDNOTEFFECT, -2191)     \
  X(PWRET_PPS_LIMITEXC, -2190)          \
  X(PWRET_PPS_NOBALANCE, -2189)         \
  X(PWRET_PPS_CARDAPPNAUT, -2188)       \
  X(PWRET_PPS_CARDAPPNAV, -2187)        \
  X(PWRET_PPS_CARDINVDATA, -2186)       \
  X(PWRET_PPS_CARDPROBLEMS, -2185)      \
  X(PWRET_PPS_CARDINVALIDAT, -2184)     \
  X(PWRET_PPS_CARDERRSTRUCT, -2183)     \
  X(PWRET_PPS_CARDEXPIRED, -2182)       \
  X(PWRET_PPS_CARDNAUTH, -2181)         \
  X(PWRET_PPS_CARDBLOCKED, -2180)       \
  X(PWRET_PPS_CARDINV, -2179)           \
  X(PWRET_PPS_ERRCARD, -2178)           \
  X(PWRET_PPS_DUMBCARD, -2177)          \
  X(PWRET_PPS_SAMINV, -2176)            \
  X(PWRET_PPS_NOSAM, -2175)             \
  X(PWRET_PPS_SAMERR, -2174)            \
  X(PWRET_PPS_PINBUSY, -2173)           \
  X(PWRET_PPS_NOCARD, -2172)            \
  X(PWRET_PPS_ERRPIN, -2171)            \
  X(PWRET_PPS_MCDATAERR, -2170)         \
  X(PWRET_PPS_INTERR, -2169)            \
  X(PWRET_PPS_COMMTOUT, -2168)          \
  X(PWRET_PPS_RSPERR, -2167)            \
  X(PWRET_PPS_UNKNOWNSTAT, -2166)       \
  X(PWRET_PPS_COMMERR, -2165)           \
  X(PWRET_PPS_PORTERR, -2164)           \
  X(PWRET_PPS_NOAPPSLIC, -2163)         \
  X(PWRET_PPS_TABERR, -2162)            \
  X(PWRET_PPS_TABEXP, -2161)            \
  X(PWRET_PPS_NOFUNC, -2160)            \
  X(PWRET_PPS_INVMODEL, -2159)          \
  X(PWRET_PPS_EXECERR, -2158)           \
  X(PWRET_PPS_NOTOPEN, -2157)           \
  X(PWRET_PPS_ALREADYOPEN, -2156)       \
  X(PWRET_PPS_CANCEL, -2113)            \
  X(PWRET_PPS_TIMEOUT, -2112)           \
  X(PWRET_PPS_INVPARM, -2111)           \
  X(PWRET_PPS_INVCALL, -2110)           \
  X(PWRET_PPS_BACKSP, -2109)            \
  X(PWRET_PPS_F4, -2108)                \
  X(PWRET_PPS_F3, -2107)                \
  X(PWRET_PPS_F2, -2106)                \
  X(PWRET_PPS_F1, -2105)                \
  X(PWRET_PPS_NOTIFY, -2104)            \
  X(PWRET_PPS_PROCESSING, -2103)        \
  X(PWRET_PPS_OK, -2102)                \
  X(PWRET_PPS_CANCEL2, -402)            \
  X(PWRET_PPS_TIMEOUT2, -400)

/* Operations (PWOPER). */
#define PGWEB_PWOPER_LIST(X)         \
  X(PWOPER_NULL, 0)                  \
  X(PWOPER_INSTALL, 1)               \
  X(PWOPER_PARAMUPD, 2)              \
  X(PWOPER_REPRINT, 16)              \
  X(PWOPER_RPTTRUNC, 17)             \
  X(PWOPER_RPTDETAIL, 18)            \
  X(PWOPER_REPRNTNTRANSACTION, 19)   \
  X(PWOPER_COMMTEST, 20)             \
  X(PWOPER_RPTSUMMARY, 21)           \
  X(PWOPER_TRANSACINQ, 22)           \
  X(PWOPER_ROUTINGINQ, 23)           \
  X(PWOPER_ADMIN, 32)                \
  X(PWOPER_SALE, 33)                 \
  X(PWOPER_SALEVOID, 34)             \
  X(PWOPER_PREPAID, 35)              \
  X(PWOPER_CHECKINQ, 36)             \
  X(PWOPER_RETBALINQ, 37)            \
  X(PWOPER_CRDBALINQ, 38)            \
  X(PWOPER_INITIALIZ, 39)            \
  X(PWOPER_SETTLEMNT, 40)            \
  X(PWOPER_PREAUTH, 41)              \
  X(PWOPER_PREAUTVOID, 42)           \
  X(PWOPER_CASHWDRWL, 43)            \
  X(PWOPER_LOCALMAINT, 44)           \
  X(PWOPER_FINANCINQ, 45)            \
  X(PWOPER_ADDRVERIF, 46)            \
  X(PWOPER_SALEPRE, 47)              \
  X(PWOPER_LOYCREDIT, 48)            \
  X(PWOPER_LOYCREDVOID, 49)          \
  X(PWOPER_LOYDEBIT, 50)             \
  X(PWOPER_LOYDEBVOID, 51)           \
  X(PWOPER_BILLPAYMENT, 52)          \
  X(PWOPER_DOCPAYMENTQ, 53)          \
  X(PWOPER_LOGON, 54)                \
  X(PWOPER_SRCHPREAUTH, 55)          \
  X(PWOPER_ADDPREAUTH, 56)           \
  X(PWOPER_VOID, 57)                 \
  X(PWOPER_STATISTICS, 64)           \
  X(PWOPER_CARDPAYMENT, 65)          \
  X(PWOPER_CARDPAYMENTVOID, 68)      \
  X(PWOPER_CASHWDRWLVOID, 69)        \
  X(PWOPER_CARDUNLOCK, 70)           \
  X(PWOPER_UPDATEDCHIP, 72)          \
  X(PWOPER_RPTPROMOTIONAL, 73)       \
  X(PWOPER_SALESUMMARY, 74)          \
  X(PWOPER_STATISTICSAUTHORIZER, 75) \
  X(PWOPER_OTHERADMIN, 76)           \
  X(PWOPER_BILLPAYMENTVOID, 78)      \
  X(PWOPER_TSTKEY, 240)              \
  X(PWOPER_EXPORTLOGS, 241)          \
  X(PWOPER_COMMONDATA, 250)          \
  X(PWOPER_SHOWPDC, 251)             \
  X(PWOPER_VERSION, 252)             \
  X(PWOPER_CONFIG, 253)              \
  X(PWOPER_MAINTENANCE, 254)

/* Confirmation statuses (PWCNF). */
#define PGWEB_PWCNF_LIST(X)      \
  X(PWCNF_CNF_AUTO, 289)         \
  X(PWCNF_CNF_MANU_AUT, 12833)   \
  X(PWCNF_REV_MANU_AUT, 12849)   \
  X(PWCNF_REV_PRN_AUT, 78129)    \
  X(PWCNF_REV_DISP_AUT, 143665)  \
  X(PWCNF_REV_COMM_AUT, 209201)  \
  X(PWCNF_REV_ABORT, 274737)     \
  X(PWCNF_REV_OTHER_AUT, 471345) \
  X(PWCNF_REV_PWR_AUT, 536881)   \
  X(PWCNF_REV_FISC_AUT, 602417)

/* Data-request types (PWDAT). */
#define PGWEB_PWDAT_LIST(X) \
  X(PWDAT_MENU, 1)          \
  X(PWDAT_TYPED, 2)         \
  X(PWDAT_CARDINF, 3)       \
  X(PWDAT_PPENTRY, 5)       \
  X(PWDAT_PPENCPIN, 6)      \
  X(PWDAT_CARDOFF, 9)       \
  X(PWDAT_CARDONL, 10)      \
  X(PWDAT_PPCONF, 11)       \
  X(PWDAT_BARCODE, 12)      \
  X(PWDAT_PPREMCRD, 13)     \
  X(PWDAT_PPGENCMD, 14)     \
  X(PWDAT_PPDATAPOSCNF, 16) \
  X(PWDAT_USERAUTH, 17)     \
  X(PWDAT_DSPCHECKOUT, 18)  \
  X(PWDAT_TSTKEY, 19)       \
  X(PWDAT_DSPQRCODE, 20)

/* Validations (PWVAL). */
#define PGWEB_PWVAL_LIST(X) \
  X(PWVAL_Nenhuma, 0)       \
  X(PWVAL_NaoVazio, 1)      \
  X(PWVAL_Modulo10, 2)      \
  X(PWVAL_CPF_CNPJ, 3)      \
  X(PWVAL_MMAA, 4)          \
  X(PWVAL_DDMMAA, 5)        \
  X(PWVAL_DuplaDigitacao, 6)

/* Entry types (PWTYP). */
#define PGWEB_PWTYP_LIST(X) \
  X(PWTYP_ReadOnly, 0)      \
  X(PWTYP_Numerico, 1)      \
  X(PWTYP_Alfabetico, 2)    \
  X(PWTYP_AlfaNume, 3)      \
  X(PWTYP_AlfaNumEsp, 7)

/* PIN-pad prompts (PWDPIN). */
#define PGWEB_PWDPIN_LIST(X)                \
  X(PWDPIN_DIGITE_O_DDD, 1)                 \
  X(PWDPIN_REDIGITE_O_DDD, 2)               \
  X(PWDPIN_DIGITE_O_TELEFONE, 3)            \
  X(PWDPIN_REDIGITE_O_TELEFONE, 4)          \
  X(PWDPIN_DIGITE_DDD_TELEFONE, 5)          \
  X(PWDPIN_REDIGITE_DDD_TELEFONE, 6)        \
  X(PWDPIN_DIGITE_O_CPF, 7)                 \
  X(PWDPIN_REDIGITE_O_CPF, 8)               \
  X(PWDPIN_DIGITE_O_RG, 9)                  \
  X(PWDPIN_REDIGITE_O_RG, 10)               \
  X(PWDPIN_DIGITE_OS_4_ULTIMOS_DIGITOS, 11) \
  X(PWDPIN_DIGITE_CODIGO_DE_SEGURANCA, 12)  \
  X(PWDPIN_DIGITE_O_CNPJ, 13)               \
  X(PWDPIN_REDIGITE_O_CNPJ, 14)

/* In C++ each code is a constant of its code type; in C, an enumerator. */
#ifdef __cplusplus
#define PGWEB_PWINFO_CONSTANT(name, number) constexpr PWINFO name = (number);
/* A constexpr variable at namespace scope has internal linkage in C++, so any number of sources
   can include this header without duplicate definitions at link time. */
#define PGWEB_PWRET_CONSTANT(name, number) constexpr PWRET name = (number);
/* The initialisation converts to the code type and does not refuse a number that is too wide: 256
   in the operation list would become 0, the number of PWOPER_NULL. Check a new entry against the
   width of its typedef. */
#define PGWEB_PWOPER_CONSTANT(name, number) constexpr PWOPER name = (number);
/* The constant has the same 32-bit type as the first parameter of PW_iConfirmation, so a status
   passes from list to call without a narrowing step. */
#define PGWEB_PWCNF_CONSTANT(name, number) constexpr PWCNF name = (number);
/* The list supplies both arguments, so the entry X(PWDAT_MENU, 1) becomes constexpr PWDAT
   PWDAT_MENU = (1); with its own semicolon. */
#define PGWEB_PWDAT_CONSTANT(name, number) constexpr PWDAT name = (number);
/* PWOPER, PWDAT, PWVAL and PWTYP are all aliases of uint8_t, so the compiler accepts a constant of
   one where another is expected. The prefix of the name is the only thing that tells them apart. */
#define PGWEB_PWVAL_CONSTANT(name, number) constexpr PWVAL name = (number);
#define PGWEB_PWTYP_CONSTANT(name, number) constexpr PWTYP name = (number);
/* PWDPIN and PWINFO are the same type to the compiler, so two C++ overloads that differ only in
   these would be one function defined twice. */
#define PGWEB_PWDPIN_CONSTANT(name, number) constexpr PWDPIN name = (number);
/* No semicolon follows the expansions because each entry brings one. A new list needs a line here
   and another in the C branch below, or its names would exist in one language only. */
PGWEB_PWINFO_LIST(PGWEB_PWINFO_CONSTANT)
PGWEB_PWRET_LIST(PGWEB_PWRET_CONSTANT)
PGWEB_PWOPER_LIST(PGWEB_PWOPER_CONSTANT)
PGWEB_PWCNF_LIST(PGWEB_PWCNF_CONSTANT)
PGWEB_PWDAT_LIST(PGWEB_PWDAT_CONSTANT)
PGWEB_PWVAL_LIST(PGWEB_PWVAL_CONSTANT)
PGWEB_PWTYP_LIST(PGWEB_PWTYP_CONSTANT)
PGWEB_PWDPIN_LIST(PGWEB_PWDPIN_CONSTANT)
#else
#define PGWEB_ENUMERATOR(name, number) name = (number),
enum { PGWEB_PWINFO_LIST(PGWEB_ENUMERATOR) };
/* Enumerators have type int in C, not PWRET. Comparisons with a returned code still work, since a
   PWRET is widened to int with its sign: -2599 stays -2599. */
enum { PGWEB_PWRET_LIST(PGWEB_ENUMERATOR) };
/* The enums are left unnamed because they only supply constants. Variables, parameters and record
   fields use the typedefs, whose widths are fixed; an enum type is usually as wide as an int and
   would shift the record layout. */
enum { PGWEB_PWOPER_LIST(PGWEB_ENUMERATOR) };
/* The largest enumerator, 602417, needs an int of more than 16 bits. */
enum { PGWEB_PWCNF_LIST(PGWEB_ENUMERATOR) };
/* Each entry leaves a comma behind it, the last one included, which C accepts from C99 on. */
enum { PGWEB_PWDAT_LIST(PGWEB_ENUMERATOR) };
enum { PGWEB_PWVAL_LIST(PGWEB_ENUMERATOR) };
enum { PGWEB_PWTYP_LIST(PGWEB_ENUMERATOR) };
/* All these enumerators share one scope, so a name repeated in any two lists stops the build. A
   repeated number does not: it silently gives two names to one code. */
enum { PGWEB_PWDPIN_LIST(PGWEB_ENUMERATOR) };
#endif

/* Sizes the caller gives the library. */
#define PGWEB_RESULT_BUFFER_SIZE 10240 /* PW_iGetResult */
/* Counts bytes with the NUL, so a display has at most 511 characters. Some Windows-1252 characters
   take three bytes in UTF-8, the euro sign for one, so the converted text can need up to 1533
   bytes and must not be written back into a buffer of this size. */
#define PGWEB_DISPLAY_BUFFER_SIZE 512  /* PW_iPPEventLoop */
/* Ten records take 125000 bytes, worth remembering before placing the array on a small thread
   stack. Store this number in *piNumParam again before every call, because the previous call left
   the count of filled records there. */
#define PGWEB_GETDATA_COUNT 10         /* records offered to PW_iExecTransac */
/* Eleven records of 65 bytes make 715 bytes. As with the data requests, the count variable is
   overwritten by the call and has to be set again before it is reused. */
#define PGWEB_OPERATIONS_COUNT 11      /* records offered to PW_iGetOperationsEx */

/* Width of the texts of the records, NUL included. */
#define PGWEB_MENU_OPTIONS 40
/* 40 characters and the NUL. The equal-looking 40 in PGWEB_MENU_OPTIONS is a number of rows and is
   unrelated to this width. */
#define PGWEB_MENU_TEXT_SIZE 41
/* 255 characters and the NUL. The 40 rows of this width take 10240 bytes, by far the largest part
   of PW_GetData. */
#define PGWEB_MENU_VALUE_SIZE 256
/* Six fields of PW_GetData have this width, so adding one byte here would lengthen the record by
   six and trip the size check. */
#define PGWEB_PROMPT_SIZE 84
/* Sets the width of two separate fields of PW_GetData, the capture mask and the initial value;
   changing it moves every field that follows the first of them. */
#define PGWEB_SHORT_TEXT_SIZE 41
/* Three texts of this width make up 63 of the 65 bytes of PW_OperationsEx. */
#define PGWEB_OPERATION_TEXT_SIZE 21

#ifdef __cplusplus
/* C++ and C11 spell the keyword differently; the macro lets one set of checks guard both sides. A
   failed check stops the build, where a layout mismatch would otherwise show up only as garbled
   fields at run time. */
#define PGWEB_STATIC_ASSERT(condition, message) static_assert(condition, message)
#else
#define PGWEB_STATIC_ASSERT(condition, message) _Static_assert(condition, message)
#endif

#pragma pack(push, 1)

/* One data request of PW_iExecTransac: what the library needs from the checkout. */
typedef struct {
  /* Use this item number as the iParam of PW_iAddParam when the answer is handed back. */
  PWINFO wIdentificador; /* the item the answer goes to */
  /* Read this before the rest: it says which kind of request the record is, and the PIN-pad calls
     check it against their own kind. */
  PWDAT bTipoDeDado;
  /* Starts at byte 3, directly after the type, and holds up to 83 characters with the NUL after
     them. */
  char szPrompt[PGWEB_PROMPT_SIZE];
  /* One byte can say up to 255, while the two arrays below have 40 rows each. A loop over the
     options has to stay within indexes 0 to 39. */
  uint8_t bNumOpcoesMenu;
  /* An option takes one row here and one in the next array, 41 + 256 = 297 bytes together, which
     is how the check on a 41st option counts it. This array spans bytes 88 to 1727. */
  char vszTextoMenu[PGWEB_MENU_OPTIONS][PGWEB_MENU_TEXT_SIZE];
  /* Spans bytes 1728 to 11967. The rows have a fixed width, so row i starts at 1728 + 256 * i
     however short the texts before it are. */
  char vszValorMenu[PGWEB_MENU_OPTIONS][PGWEB_MENU_VALUE_SIZE];
  char szMascaraDeCaptura[PGWEB_SHORT_TEXT_SIZE];
  /* See PWTYP for how the values overlap; 7 is the largest listed, and 4, 5 and 6 have no name. */
  uint8_t bTiposEntradaPermitidos; /* PWTYP */
  /* This length and the next are single bytes, so neither can exceed 255. */
  uint8_t bTamanhoMinimo;
  uint8_t bTamanhoMaximo;
  /* Starts at byte 12012. This field and the next are unsigned, so a signed 32-bit copy would turn
     a bound above 2147483647 negative. */
  uint32_t ulValorMinimo;
  uint32_t ulValorMaximo;
  uint8_t bOcultarDadosDigitados;
  /* Has the width of PWVAL and can be compared with its constants directly; 0 is PWVAL_Nenhuma, so
     a zeroed record asks for no validation. */
  uint8_t bValidacaoDado; /* PWVAL */
  uint8_t bAceitaNulo;
  /* Up to 40 characters, the same room as the capture mask. */
  char szValorInicial[PGWEB_SHORT_TEXT_SIZE];
  uint8_t bTeclasDeAtalho;
  /* The first of four texts of 84 bytes in a row, from byte 12065 to 12400. Their order is part of
     the layout, and swapping two would pass the size check unnoticed. */
  char szMsgValidacao[PGWEB_PROMPT_SIZE];
  char szMsgConfirmacao[PGWEB_PROMPT_SIZE];
  char szMsgDadoMaior[PGWEB_PROMPT_SIZE];
  char szMsgDadoMenor[PGWEB_PROMPT_SIZE];
  uint8_t bCapturarDataVencCartao;
  /* Falls at byte 12402, which is not a multiple of four. Without pack(1) the compiler would
     insert two bytes before it and the record would grow to 12504. Read and write it through the
     record; a plain uint32_t pointer to it would be misaligned. */
  uint32_t ulTipoEntradaCartao;
  uint8_t bItemInicial;
  uint8_t bNumeroCapturas;
  /* The last of the 84-byte texts, from byte 12408 to 12491; the five flag bytes after it end at
     12496. */
  char szMsgPrevia[PGWEB_PROMPT_SIZE];
  uint8_t bTipoEntradaCodigoBarras;
  uint8_t bOmiteMsgAlerta;
  uint8_t bIniciaPelaEsquerda;
  uint8_t bNotificarCancelamento;
  uint8_t bAlinhaPelaDireita;
  /* The named fields end at 12497 bytes and these three bring the total to 12500. A byte added
     anywhere above has to be taken from here. */
  uint8_t abReservado[3]; /* pads the record to its published size */
} PW_GetData;

/* One operation the library offers (PW_iGetOperations, PW_iGetOperationsEx). */
typedef struct {
  /* One byte, as wide as PWOPER, so it can be given to PW_iNewTransac without a conversion. */
  uint8_t bOperType; /* PWOPER */
  /* Room for 20 characters and the NUL. Code that fills the record has to cut a longer name at 20
     bytes, or it runs into szAuthSyst. */
  char szOperName[PGWEB_OPERATION_TEXT_SIZE];
  char szAuthSyst[PGWEB_OPERATION_TEXT_SIZE];
  char szValue[PGWEB_OPERATION_TEXT_SIZE];
  /* The last byte, at offset 64. Every member here is made of single bytes, so this record has no
     gaps with or without packing. */
  uint8_t fAuthPreferential;
} PW_OperationsEx;

#pragma pack(pop)

/* The record sizes are the library's; 40 menu options is the most that fits in 12500 bytes. */
PGWEB_STATIC_ASSERT(sizeof(PW_GetData) == 12500, "PW_GetData must be 12500 bytes");
/* Takes away the three reserved bytes and adds one more option: 12500 - 3 + 41 + 256 = 12794,
   above 12500, so PGWEB_MENU_OPTIONS cannot be raised. The null pointer is never followed, because
   sizeof looks only at the type of its operand. */
PGWEB_STATIC_ASSERT(sizeof(PW_GetData) - sizeof(((PW_GetData*)0)->abReservado) + PGWEB_MENU_TEXT_SIZE +
                            PGWEB_MENU_VALUE_SIZE >
                        12500,
                    "a 41st menu option must not fit in PW_GetData");
/* 1 + 3 * 21 + 1 = 65. PW_iGetOperationsEx receives this size as an argument, but
   PW_iGetOperations does not, so there both sides depend on this check alone. */
PGWEB_STATIC_ASSERT(sizeof(PW_OperationsEx) == 65, "PW_OperationsEx must be 65 bytes");

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Entry points. Every one that takes no text answers PWRET_DLLNOTINIT before PW_iInit.
 * Required: the checkout refuses a library that lacks any of the first 22.
 */
PWRET PW_iInit(const char* pszWorkingDir); /* PWRET_INVCALL when already initialised */
/* Results arrive as text whatever the item is, numbers included, so the caller does the parsing.
   The pointer says nothing about its room: ulDataSize must be the true size of the buffer behind
   pszData. */
PWRET PW_iGetResult(PWINFO iInfo, char* pszData, uint32_t ulDataSize);
/* Returns only a code and no handle; the parameters and executions that follow apply to the
   transaction begun here. */
PWRET PW_iNewTransac(PWOPER bOper);
/* Adds one item for each call. The value is text even for numeric items, and it must already be in
   Windows-1252. */
PWRET PW_iAddParam(PWINFO iParam, const char* pszValue); /* "" continues a checkout display */
/* piNumParam: records offered on entry, records filled on exit. */
PWRET PW_iExecTransac(PW_GetData* vstParam, int16_t* piNumParam);
/* The five texts have the same type, so swapped arguments compile without a warning. The order is
   request number, local reference, external reference, virtual merchant, network, which differs
   from the order of the PWINFO_PND items: there the network and the virtual merchant come first. */
PWRET PW_iConfirmation(PWCNF ulStatus, const char* pszReqNum, const char* pszLocRef, const char* pszExtRef,
                       const char* pszVirtMerch, const char* pszAuthSyst);
/* In C the void makes the compiler reject arguments; empty parentheses would leave calls unchecked
   before C23. */
PWRET PW_iIdleProc(void);
/* There is no entry size among the parameters, so the array has to consist of the 65-byte records
   declared above. */
PWRET PW_iGetOperations(PWOPER bOperType, PW_OperationsEx* vstOperations, int16_t* piNumOperations);
/* Carries on the PIN-pad operation that an earlier PW_iPP call began. The text for the operator
   comes back through pszDisplay and needs conversion to UTF-8 before it is shown. */
PWRET PW_iPPEventLoop(char* pszDisplay, uint32_t ulDisplaySize);
/* Takes no index because it is aimed at the PIN pad's current activity and not at one data
   request. */
PWRET PW_iPPAbort(void);
/* PIN-pad operations on the data request at uiIndex of the last PW_iExecTransac answer;
   PWRET_INVPARAM when that request is of another type. The event loop follows. */
PWRET PW_iPPGetCard(uint16_t uiIndex);
/* The index counts from zero in the array that PW_iExecTransac filled: an answer with two records
   allows 0 and 1. A later PW_iExecTransac replaces that answer, so an index kept from before no
   longer refers to the same request. */
PWRET PW_iPPGetPIN(uint16_t uiIndex);
PWRET PW_iPPGetData(uint16_t uiIndex);
/* Goes with a PWDAT_CARDOFF request, while PW_iPPFinishChip goes with PWDAT_CARDONL; the two are
   not interchangeable, as each refuses the other's type. */
PWRET PW_iPPGoOnChip(uint16_t uiIndex);
PWRET PW_iPPFinishChip(uint16_t uiIndex);
PWRET PW_iPPConfirmData(uint16_t uiIndex);
/* Like its neighbours it starts work and does not deliver the outcome itself; that comes from
   PW_iPPEventLoop. */
PWRET PW_iPPGenericCMD(uint16_t uiIndex);
PWRET PW_iPPDisplay(const char* pszMsg); /* CR separates the lines */
/* pszData: at least max(51, bMaxLen + 1) bytes; the answer has at most bMaxLen characters. */
PWRET PW_iPPGetUserData(PWDPIN uiMessageId, uint8_t bMinLen, uint8_t bMaxLen, int16_t iToutSec, char* pszData);
/* The library writes 32 bits through the pointer, so the variable behind it has to be a full
   uint32_t. */
PWRET PW_iPPWaitEvent(uint32_t* pulEvent);
/* Needs no request index, unlike the card calls above, so the type check on a record does not
   apply here. */
PWRET PW_iPPRemoveCard(void);
/* Follows the pattern of PW_iGetResult, text out with the buffer size alongside, but no size
   constant above is assigned to it, so the caller must choose one and pass it truthfully. */
PWRET PW_iTransactionInquiry(const char* pszReqNum, char* pszData, uint32_t ulDataSize);

/* Optional: the checkout works without them. */
PWRET PW_iPPGetPINBlock(uint16_t uiIndex);
/* For this and the other optional entry points the lookup by name may find nothing. Test the
   pointer before each call, since calling through a null pointer would crash the checkout. */
PWRET PW_iPPDataConfirmation(uint16_t uiIndex);
PWRET PW_iPPTestKey(uint16_t uiIndex);
/* Takes no request index, unlike the three optional calls before it, so it can be called without a
   data request at hand. */
PWRET PW_iWaitConfirmation(void);
/* iEntrySize: sizeof(PW_OperationsEx); piNumOperations: offered on entry, filled on exit. */
PWRET PW_iGetOperationsEx(PWOPER bOperType, PW_OperationsEx* vstOperations, int16_t iEntrySize,
                          int16_t* piNumOperations);

#ifdef __cplusplus
}
#endif

#endif /* TEF_PGWEB_API_H */
