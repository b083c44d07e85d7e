// The data requests of a PayGo Web transaction answered through the binding's callbacks, over
// the stand-in library: menus, values given in advance, typed fields and their checks, card
// entry, the PIN pad's event loop, the checkout and QR-code displays.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tef/tests/pgweb_binding_fixture.h"
#include "testsupport/thrown_message.h"

namespace tef::testing {
namespace {

// An empty part is found in every text, so a check with one would prove nothing.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Runs with PWOPER_SALE follow the [operation 33] section. options and values are parallel lists
// split at the bar: index 1 shows PARCELADO and sends 2. shortcuts=1 puts the number before each
// option, as in "1 - A VISTA", and initial=1 is the index at the end of the logged menu event.
const char kMenuScenario[] =
    "[operation 33]\nrequests=menu\n"
    "[request menu]\ntype=menu\nidentifier=PWINFO_FINTYPE\nprompt=FORMA DE PAGAMENTO\n"
    "options=A VISTA|PARCELADO\nvalues=1|2\nshortcuts=1\ninitial=1\n";

TEST_F(BindingTest, AMenuAnswerOutsideTheOptionsCancels) {
  struct Case {
    const char* name;
    // Indexes into the options, counted from 0. An empty queue makes the handler cancel.
    std::deque<int> answers;
    bool approved;
  };
  const Case cases[] = {
      {"the second option", {1}, true},
      {"the index after the last", {2}, false},
      {"a negative index", {-1}, false},
      {"cancelled", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts over. The first case leaves an approved PW_iAddParam call that the second
    // expects not to find, so no call log may carry over.
    Restart();
    WriteScenario(kMenuScenario);
    menuAnswers = c.answers;
    EXPECT_EQ(Run(PWOPER_SALE, {"37=100"}), c.approved);
    // Exactly one menu event in each case: an index out of range is not asked again but ends the
    // transaction.
    EXPECT_EQ(Events("menu"), Lines{"menu FORMA DE PAGAMENTO: [1 - A VISTA] [2 - PARCELADO] 1"});
    EXPECT_EQ(Called("PW_iAddParam(PWINFO_FINTYPE, 2) -> PWRET_OK"), c.approved);
    // A refused index ends with the same code as a cancelled menu, -2491, which is PWRET_CANCEL.
    EXPECT_EQ(api.DadosDaTransacao().ValueInfo(PWINFO_RET), c.approved ? "0" : "-2491");
  }
}

// A library that claims 255 options and leaves its texts without their NUL is read within the
// record: 40 options, each text no longer than its field (41 bytes, 84 for the prompt).
TEST_F(BindingTest, ARecordIsReadWithinItsFields) {
  WriteScenario(
      "[operation 33]\nrequests=menu\n"
      "[request menu]\ntype=menu\nidentifier=PWINFO_FINTYPE\noptions=A|B\nvalues=1|2\nmenuCount=255\n"
      "unterminated=1\n");
  // Index 39 is the last entry of a record cut to 40, so choosing it also makes the binding read
  // that entry's value.
  menuAnswers = {39};
  EXPECT_TRUE(Run(PWOPER_SALE, {"37=100"}));
  ASSERT_EQ(Events("menu").size(), 1u);
  const std::string option = "[" + std::string(41, 'X') + "]";
  std::string expected = "menu " + std::string(84, 'X') + ":";
  for (int i = 0; i < 40; ++i) expected += " " + option;
  // The final 0 is the initial index, since this scenario sets none. Without shortcuts=1 the
  // options carry no number.
  EXPECT_EQ(Events("menu")[0], expected + " 0");
  // The value sent back is 256 characters long, the point where reading an unterminated value
  // stops.
  EXPECT_TRUE(Called("PW_iAddParam(PWINFO_FINTYPE, " + std::string(256, 'X') + ") -> PWRET_OK"));
}

TEST_F(BindingTest, AnAnswerGivenInAdvanceMustBeAmongTheMenuValues) {
  struct Case {
    const char* name;
    // A line of the form code=value. In the case without "=", the whole text is taken as the
    // value, which is why the message complains about 59.
    std::string entry;
    std::string error;  // empty: answered without asking
  };
  const Case cases[] = {
      {"one of the values", "59=2", ""},
      {"not among them", "59=9", "ParametrosAdicionais: Valor 9 é inválido para PWINFO_FINTYPE"},
      {"without a value", "59", "ParametrosAdicionais: Valor 59 é inválido para PWINFO_FINTYPE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    WriteScenario(kMenuScenario);
    api.Inicializar();
    api.IniciarTransacao(PWOPER_SALE);
    api.AdicionarParametro(PWINFO_TOTAMNT, "100");
    // Added between starting and executing the transaction, so the entry is there when the library
    // asks for PWINFO_FINTYPE.
    api.ParametrosAdicionais().Add(c.entry);
    EXPECT_EQ(api.ExecutarTransacao(), c.error.empty());
    // Holds for the refused values too: a wrong answer given in advance ends the transaction
    // rather than falling back to the menu.
    EXPECT_TRUE(Events("menu").empty());
    if (c.error.empty()) {
      EXPECT_TRUE(Called("PW_iAddParam(PWINFO_FINTYPE, 2) -> PWRET_OK"));
    } else {
      EXPECT_EQ(Events("mensagem " + c.error), Lines{"mensagem " + c.error + " | tmOperador 5000"});
    }
    // Leaves no entry behind that could answer the next case's request.
    api.ParametrosAdicionais().Clear();
  }
}

TEST_F(BindingTest, TheBindingsOwnSettingsAnswerTheirRequests) {
  WriteScenario(
      "[operation 33]\nrequests=posid+server+merchant+name+pinpad+port\n"
      "[request posid]\ntype=typed\nidentifier=PWINFO_POSID\n"
      "[request server]\ntype=typed\nidentifier=PWINFO_DESTTCPIP\n"
      "[request merchant]\ntype=typed\nidentifier=PWINFO_MERCHCNPJCPF\n"
      "[request name]\ntype=typed\nidentifier=PWINFO_MERCHNAMEPDC\n"
      "[request pinpad]\ntype=typed\nidentifier=PWINFO_USINGPINPAD\n"
      "[request port]\ntype=typed\nidentifier=PWINFO_PPCOMMPORT\n");
  // Only the digits count, and at most 11 of them: the text holds 1234567890123, of which
  // 12345678901 is sent.
  api.SetPontoCaptura("PDV-12.345.678.901.23");
  // The blanks are trimmed and, as no port is given, 17502 is appended.
  api.SetEnderecoIP(" 10.0.0.5 ");
  api.SetCNPJEstabelecimento("11.222.333/0001-81");
  api.SetNomeEstabelecimento("  LOJA DA ESQUINA  ");
  EXPECT_TRUE(Run(PWOPER_SALE, {"37=100"}));
  EXPECT_TRUE(Events("campo").empty()) << "nothing is asked";
  // The last two answers, 1 for PWINFO_USINGPINPAD and 0 for PWINFO_PPCOMMPORT, come without any
  // setter having been called here.
  for (const char* line :
       {"PW_iAddParam(PWINFO_POSID, 12345678901) -> PWRET_OK",
        "PW_iAddParam(PWINFO_DESTTCPIP, 10.0.0.5:17502) -> PWRET_OK",
        "PW_iAddParam(PWINFO_MERCHCNPJCPF, 11222333000181) -> PWRET_OK",
        "PW_iAddParam(PWINFO_MERCHNAMEPDC, LOJA DA ESQUINA) -> PWRET_OK",
        "PW_iAddParam(PWINFO_USINGPINPAD, 1) -> PWRET_OK", "PW_iAddParam(PWINFO_PPCOMMPORT, 0) -> PWRET_OK"})
    EXPECT_TRUE(Called(line)) << line;
  // The last check digit is 2 instead of 1, so the setter throws. If nothing were thrown, the
  // helper would return the empty text and the prefix check below would fail.
  const std::string error =
      testsupport::ThrownMessage<EZOViTEFPayGoWeb>([&] { api.SetCNPJEstabelecimento("11.222.333/0001-82"); }, "");
  EXPECT_TRUE(error.starts_with("SetCNPJEstabelecimento: ")) << error;
  // The refused number leaves the earlier one in place, reduced to its digits.
  EXPECT_EQ(api.CNPJEstabelecimento(), "11222333000181");
}

// A typed answer is checked unless the handler accepted it, and a failed check shows the
// library's message for 5 s and asks again.
TEST_F(BindingTest, ATypedAnswerIsCheckedAndAskedAgain) {
  struct Case {
    const char* name;
    std::string record;
    // The optional second member, true, marks an answer the handler has accepted itself; "123"
    // then passes although it is no CPF.
    std::deque<FieldAnswer> answers;
    // The text expected in the binding's log. "****" marks the hidden field, whose real answer
    // 8642 is checked against the library's call instead.
    std::string added;
    Lines messages;
  };
  const std::string cpf =
      "type=typed\nidentifier=PWINFO_PHONEFULLNO\nprompt=CPF\nvalidation=3\n"
      "validationMessage=CPF INVALIDO\n";
  const std::string twice =
      "type=typed\nidentifier=PWINFO_PHONEFULLNO\nprompt=SENHA\nvalidation=6\nhidden=1\n"
      "validationMessage=SENHAS DIFERENTES\n";
  // The double entry takes its answers in pairs. 8642 and 2468 differ, so the message is shown and
  // both are asked again; then 8642 and " 8642 " agree once the blanks are trimmed.
  const Case cases[] = {
      {"valid at once", cpf, {{"123.456.789-09"}}, "12345678909", {}},
      {"invalid, then valid",
       cpf,
       {{"111.111.111-12"}, {"12345678909"}},
       "12345678909",
       {"mensagem CPF INVALIDO | tmOperador 5000"}},
      {"accepted by the handler", cpf, {{"123", true}}, "123", {}},
      {"no alert when the library omits it", cpf + "omitAlert=1\n", {{"1"}, {"12345678909"}}, "12345678909", {}},
      {"typed twice alike after a mismatch",
       twice,
       {{"8642"}, {"2468"}, {"8642"}, {" 8642 "}},
       "****",
       {"mensagem SENHAS DIFERENTES | tmOperador 5000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    WriteScenario("[operation 33]\nrequests=field\n[request field]\n" + c.record);
    fieldAnswers = c.answers;
    EXPECT_TRUE(Run(PWOPER_SALE, {"37=100"}));
    // Each prepared answer is used up by one question, so the count proves that asking stops at
    // the first valid one.
    EXPECT_EQ(Events("campo").size(), c.answers.size());
    EXPECT_TRUE(Called("PW_iAddParam(PWINFO_PHONEFULLNO, " + (c.added == "****" ? "8642" : c.added) + ") -> PWRET_OK"))
        << CallLog();
    EXPECT_TRUE(Contains(LogText(), "PW_iAddParam( PWINFO_PHONEFULLNO, " + c.added + " )")) << LogText();
    // Events() selects by the start of the line, so the messages of the two prompts are fetched
    // one after the other and joined.
    Lines messages = Events("mensagem CPF");
    for (const std::string& message : Events("mensagem SENHAS")) messages.push_back(message);
    EXPECT_EQ(messages, c.messages);
  }
  EXPECT_FALSE(Contains(LogText(), "8642")) << "a hidden answer never reaches the log";
}

// How the card is asked for by its entry type, and typed with its expiry when the reading
// falls back or is cancelled.
TEST_F(BindingTest, TheCardIsReadOrTyped) {
  struct Case {
    const char* name;
    std::string record;
    // Whether cancelling the reading leads on to typing. It matters only where the request allows
    // both ways of entry.
    bool typeAfterCancel;
    bool read;
    bool typed;
  };
  const std::string card = "type=card\nprompt=DIGITE O CARTAO\nvalidation=2\nvalidationMessage=CARTAO INVALIDO\n";
  // cardEntry=2 allows reading only, so a cancel ends the sale even with the setting on, while a
  // FALLBACK from the reader still leads to typing. cardEntry=1 skips the reader. With no
  // cardEntry, the setting decides what a cancel does.
  const Case cases[] = {
      {"read only, falling back", card + "cardEntry=2\nevents=FALLBACK\n", true, true, true},
      {"read only, cancelled", card + "cardEntry=2\nevents=CANCEL\n", true, true, false},
      {"read, cancelled", card + "events=CANCEL\n", false, true, false},
      {"read, cancelled, then typed", card + "events=CANCEL\n", true, true, true},
      {"typed only", card + "cardEntry=1\n", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    WriteScenario("[operation 33]\nrequests=card\n[request card]\n" + c.record);
    api.PerguntarCartaoDigitadoAposCancelarLeitura = c.typeAfterCancel;
    // Two questions, each answered wrongly and then rightly: a number ending in 2 fails its check
    // digit and the one ending in 1 passes, then month 13 is refused and 12/30 accepted.
    fieldAnswers = {{"4111 1111 1111 1112"}, {"4111 1111 1111 1111"}, {"13/30"}, {"12/30"}};
    EXPECT_EQ(Run(PWOPER_SALE, {"37=100"}), c.typed);
    EXPECT_EQ(Calls("PW_iPPGetCard(0)").size(), c.read ? 1u : 0u);
    if (!c.typed) {
      EXPECT_TRUE(Events("campo").empty());
      continue;
    }
    // The checks below index fields up to 2, hence ASSERT: a shorter list has to stop the test
    // here.
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields[0].Titulo, "DIGITE O CARTAO");
    EXPECT_EQ(fields[0].TiposEntradaPermitidos, PWTYP_Numerico);
    // Entries 0 and 1 are the two tries at the card number, so the expiry date is first asked at
    // index 2.
    EXPECT_EQ(fields[2].Titulo, "VENCIMENTO CARTAO");
    EXPECT_EQ(fields[2].MascaraDeCaptura, "@@/@@");
    EXPECT_EQ(Events("mensagem CARTAO INVALIDO").size(), 1u);
    EXPECT_EQ(Events("mensagem Dado inválido").size(), 1u) << "month 13";
    // Two logs mask differently: the library's call log hides the whole number, while the
    // binding's own log keeps the first six and last four digits.
    EXPECT_TRUE(Called("PW_iAddParam(PWINFO_CARDFULLPAN, ****) -> PWRET_OK"));
    EXPECT_TRUE(Contains(LogText(), "PW_iAddParam( PWINFO_CARDFULLPAN, 411111******1111 )"));
    EXPECT_TRUE(Contains(LogText(), "PW_iAddParam( PWINFO_CARDEXPDATE, **** )"));
    EXPECT_EQ(api.DadosDaTransacao().ValueInfo(PWINFO_CARDENTMODE), "1");
    // The number is searched for both as typed and without its blanks, since either form could
    // have been logged.
    EXPECT_FALSE(Contains(LogText(), "4111111111111111"));
    EXPECT_FALSE(Contains(LogText(), "4111 1111 1111 1111"));
    EXPECT_FALSE(Contains(LogText(), "12/30"));
  }
}

TEST_F(BindingTest, TheCardRemovalIsAnnouncedOnceAfterTheCardWasRead) {
  struct Case {
    const char* name;
    std::string requests;
    std::size_t announced;
  };
  const Case cases[] = {
      {"after a card reading", "card, remove", 1},
      {"with no reading before", "remove", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    WriteScenario("[operation 33]\nrequests=" + c.requests +
                  "\n[request card]\ntype=card\nevents=OK\n[request remove]\ntype=removeCard\n"
                  "events=DISPLAY:RETIRE O CARTAO; OK\n");
    EXPECT_TRUE(Run(PWOPER_SALE, {"37=100"}));
    // REMOVER O CARTAO is the binding's own notice, tied to an earlier card reading. RETIRE O
    // CARTAO comes from the PIN pad's events and is shown in both cases.
    EXPECT_EQ(Events("mensagem REMOVER O CARTAO").size(), c.announced);
    EXPECT_EQ(Events("mensagem RETIRE O CARTAO"), Lines{"mensagem RETIRE O CARTAO | tmTodas -1"});
    EXPECT_TRUE(Called("PW_iPPRemoveCard() -> PWRET_OK"));
  }
}

TEST_F(BindingTest, ThePinPadLoopShowsItsTextsAndStopsWhenTheWaitCancels) {
  WriteScenario(
      "[operation 33]\nrequests=card\n"
      "[request card]\ntype=card\nevents=DISPLAY:INSIRA OU PASSE|O CARTAO; NOTHING*3; OK\n");
  // The second wait asks to cancel, while the scenario still has events left, so the final OK is
  // not reached.
  cancelPinPadAt = 2;
  EXPECT_FALSE(Run(PWOPER_SALE, {"37=100"}));
  EXPECT_EQ(Events("aguarda"), (Lines{"aguarda ppGetCard", "aguarda ppGetCard"}));
  // The bar in the scenario's text reaches the display as a carriage return, separating the two
  // lines.
  EXPECT_EQ(Events("mensagem INSIRA"), Lines{"mensagem INSIRA OU PASSE\rO CARTAO | tmTodas -1"});
  EXPECT_TRUE(Called("PW_iPPAbort() -> PWRET_OK"));
  // Cancelling at the PIN pad ends with the same code as cancelling a menu.
  EXPECT_EQ(api.DadosDaTransacao().ValueInfo(PWINFO_RET), "-2491");
  EXPECT_EQ(Events("mensagem OPERACAO CANCELADA"), Lines{"mensagem OPERACAO CANCELADA | tmOperador 5000"});
}

TEST_F(BindingTest, EachPinPadStepRunsItsEntryPointAndLoop) {
  struct Case {
    const char* type;
    const char* call;
  };
  const Case cases[] = {
      {"pinPadData", "PW_iPPGetData(0)"},
      {"pin", "PW_iPPGetPIN(0)"},
      {"chipOffline", "PW_iPPGoOnChip(0)"},
      {"chipOnline", "PW_iPPFinishChip(0)"},
      {"pinPadConfirm", "PW_iPPConfirmData(0)"},
      {"genericCommand", "PW_iPPGenericCMD(0)"},
      {"dataConfirmation", "PW_iPPDataConfirmation(0)"},
      {"testKey", "PW_iPPTestKey(0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Restart();
    WriteScenario(std::string("[operation 33]\nrequests=step\n[request step]\ntype=") + c.type +
                  "\nevents=NOTHING; OK\n");
    EXPECT_TRUE(Run(PWOPER_SALE, {"37=100"}));
    // The whole list is compared, so the step must be started exactly once, however often the loop
    // is polled afterwards.
    EXPECT_EQ(Calls(std::string(c.call) + " -> "), Lines{std::string(c.call) + " -> PWRET_OK"});
    // One call returns NOTHING and the next OK. The loop goes on after the first and stops at the
    // second.
    EXPECT_EQ(Calls("PW_iPPEventLoop()").size(), 2u);
  }
}

TEST_F(BindingTest, ARequestOfAnUnknownTypeEndsTheTransaction) {
  WriteScenario("[operation 33]\nrequests=odd\n[request odd]\ntype=4\n");
  EXPECT_FALSE(Run(PWOPER_SALE, {"37=100"}));
  EXPECT_EQ(Events("mensagem Não sei"), Lines{"mensagem Não sei tratar Tipo de Dado: 4 | tmOperador 5000"});
  // The unknown type must not leave the binding inside a transaction.
  EXPECT_FALSE(api.EmTransacao());
}

TEST_F(BindingTest, PasswordsAreAskedHiddenWithTheirOwnTitles) {
  struct Case {
    const char* identifier;
    std::string title;
    std::uint8_t validation;
  };
  const Case cases[] = {
      {"PWINFO_AUTHMNGTUSER", "INFORME A SENHA DO GERENTE", kValidacaoSenhaLojista},
      {"PWINFO_AUTHTECHUSER", "INFORME A SENHA TÉCNICA", kValidacaoSenhaTecnica},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.identifier);
    Restart();
    // The request carries no prompt, so the titles expected below are supplied by the binding
    // according to the identifier.
    WriteScenario(std::string("[operation 32]\nrequests=password\n[request password]\ntype=userAuth\nidentifier=") +
                  c.identifier + "\n");
    fieldAnswers = {{"S3nh@Forte"}};
    EXPECT_TRUE(Run(PWOPER_ADMIN));
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0].Titulo, c.title);
    EXPECT_EQ(fields[0].ValidacaoDado, c.validation);
    EXPECT_TRUE(fields[0].OcultarDadosDigitados);
    // The password mixes letters, digits and a symbol, so the field has to allow all three.
    EXPECT_EQ(fields[0].TiposEntradaPermitidos, PWTYP_AlfaNumEsp);
    EXPECT_FALSE(Contains(LogText(), "S3nh@Forte"));
  }
}

TEST_F(BindingTest, AQrCodeIsShownOnceAndRemovedAtTheEnd) {
  WriteScenario(
      "[operation 33]\nrequests=qr, qr\n"
      "[request qr]\ntype=qrCode\nidentifier=PWINFO_DSPCHECKOUT1\nprompt=PAGUE COM PIX\nqrCode=PIX-123\n");
  EXPECT_TRUE(Run(PWOPER_SALE, {"37=100"}));
  // The second request brings the same code and doesn't draw it again. The event with an empty
  // text is the removal.
  EXPECT_EQ(Events("qrcode"), (Lines{"qrcode PIX-123", "qrcode "}));
  EXPECT_EQ(Events("mensagem PAGUE"),
            (Lines{"mensagem PAGUE COM PIX | tmCliente -1", "mensagem PAGUE COM PIX | tmCliente -1"}));
  // Although the code is drawn once, each request has its own prompt and wait, and is answered
  // with an empty value.
  EXPECT_EQ(Events("aguarda"), (Lines{"aguarda ppLerQRCode", "aguarda ppLerQRCode"}));
  EXPECT_EQ(Calls("PW_iAddParam(PWINFO_DSPCHECKOUT1, ) -> PWRET_OK").size(), 2u);
}

TEST_F(BindingTest, ACheckoutDisplayCancelledAbortsTheTransaction) {
  WriteScenario("[operation 33]\nrequests=show\n[request show]\ntype=checkout\nidentifier=PWINFO_DSPCHECKOUT1\n");
  cancelPinPadAt = 1;
  EXPECT_FALSE(Run(PWOPER_SALE, {"37=100"}));
  // The abort is sent although the request is only a display and no PIN pad step was started.
  EXPECT_TRUE(Called("PW_iPPAbort() -> PWRET_OK"));
  EXPECT_EQ(api.DadosDaTransacao().ValueInfo(PWINFO_RET), "-2491");
}

TEST_F(BindingTest, TheBindingsChecksOfATypedAnswer) {
  struct Case {
    const char* name;
    std::uint8_t validation;
    std::string answer;
    std::string reduced;  // the answer afterwards
    std::string message;  // empty: valid
    // Adjusts the field before the check. The default does nothing, so a case that needs only the
    // validation code can leave it out.
    std::function<void(TZOViTEFPGWebAPIDefinicaoCampo&)> field = [](TZOViTEFPGWebAPIDefinicaoCampo&) {};
  };
  const auto numeric = [](std::uint32_t minimum, std::uint32_t maximum, bool messages) {
    // Captures by copy, because the returned function runs after numeric() has returned and its
    // parameters are gone.
    return [=](TZOViTEFPGWebAPIDefinicaoCampo& field) {
      field.TiposEntradaPermitidos = PWTYP_Numerico;
      field.ValorMinimo = minimum;
      field.ValorMaximo = maximum;
      field.MsgValidacao = "FORA DA FAIXA";
      // Without messages of their own, both limits fall back on MsgValidacao, as the 600 that
      // gives FORA DA FAIXA shows.
      if (messages) {
        field.MsgDadoMaior = "VALOR ALTO";
        field.MsgDadoMenor = "VALOR BAIXO";
      }
    };
  };
  // In the modulo 10 rule, 4111111111111111 gives 22 from the doubled digits plus 8 from the
  // others, 30, and passes; ending in 2 it gives 31. A lone 0 is refused although its sum is 0.
  // Dates must exist: 29/02/24 passes and 31/04/24 doesn't. The limits include their ends, so 500
  // is within 10 to 500, and two zeros mean no limits.
  const Case cases[] = {
      {"card number", PWVAL_Modulo10, "4111 1111 1111 1111", "4111111111111111", ""},
      {"card number, wrong digit", PWVAL_Modulo10, "4111111111111112", "4111111111111112", "Dado inválido"},
      {"15-digit card number", PWVAL_Modulo10, "378282246310005", "378282246310005", ""},
      {"a single digit", PWVAL_Modulo10, "0", "0", "Dado inválido"},
      {"CPF", PWVAL_CPF_CNPJ, "123.456.789-09", "12345678909", ""},
      {"CNPJ", PWVAL_CPF_CNPJ, "11.222.333/0001-81", "11222333000181", ""},
      {"CPF, wrong digits", PWVAL_CPF_CNPJ, "111.111.111-12", "11111111112", "Dado inválido"},
      {"month and year past 2012", PWVAL_MMAA, "12/26", "1226", ""},
      {"January 2099", PWVAL_MMAA, "0199", "0199", ""},
      {"month 13", PWVAL_MMAA, "1326", "1326", "Dado inválido"},
      {"month 0", PWVAL_MMAA, "0026", "0026", "Dado inválido"},
      {"three digits", PWVAL_MMAA, "126", "126", "Dado inválido"},
      {"a date", PWVAL_DDMMAA, "29/02/24", "290224", ""},
      {"no such date", PWVAL_DDMMAA, "310424", "310424", "Dado inválido"},
      {"empty, required", PWVAL_NaoVazio, "", "", "OBRIGATORIO",
       [](TZOViTEFPGWebAPIDefinicaoCampo& field) { field.MsgValidacao = " OBRIGATORIO "; }},
      {"filled, required", PWVAL_NaoVazio, "x", "x", ""},
      {"above the maximum", PWVAL_Nenhuma, "600", "600", "VALOR ALTO", numeric(10, 500, true)},
      {"below the minimum", PWVAL_Nenhuma, "5", "5", "VALOR BAIXO", numeric(10, 500, true)},
      {"within", PWVAL_Nenhuma, "500", "500", "", numeric(10, 500, true)},
      {"above, no message of its own", PWVAL_Nenhuma, "600", "600", "FORA DA FAIXA", numeric(10, 500, false)},
      {"no limits", PWVAL_Nenhuma, "99999", "99999", "", numeric(0, 0, true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new field for each case, as the adjusting function sets only what its case needs and would
    // otherwise leave its limits to the next one.
    TZOViTEFPGWebAPIDefinicaoCampo field;
    field.ValidacaoDado = c.validation;
    c.field(field);
    std::string answer = c.answer;
    EXPECT_EQ(api.ValidarRespostaCampo(answer, field), c.message);
    // The answer is edited in place, and also when it is refused: 111.111.111-12 comes back as
    // 11111111112 together with the message.
    EXPECT_EQ(answer, c.reduced);
  }
}

}  // namespace
}  // namespace tef::testing
