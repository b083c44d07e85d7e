/*
 * Runs the login checks on a real database and the closing rule on plain flags. The fixture seeds
 * five sellers before each database test, chosen so that a loose comparison of case, spaces or
 * user flag would give a wrong answer. The tests then walk tables of inputs and expected results.
 */
#include "app/core/start/login_check.h"

#include <gtest/gtest.h>

#include "testsupport/firebird_db.h"

namespace {

class LoginCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    connection.Open(shop.Params());
    const char* insert = "INSERT INTO VENDEDOR (VEN_ID, VEN_LOGIN, VEN_SENHA, VEN_USUARIO) VALUES (?, ?, ?, ?)";
    connection.Execute(insert, {10, "MARIA", "ABC1", "T"});
    connection.Execute(insert, {11, "JOAO", "minuscula", "T"});
    // The one row with VEN_USUARIO "F": its login and password match, yet both checks must refuse
    // it.
    connection.Execute(insert, {12, "VENDEDOR", "123", "F"});
    connection.Execute(insert, {13, "ADMIN", "MASTER", "T"});
    // Differs from seller 10 only in the case of the login, with the same password, so only an
    // exact comparison can tell 10 from 14.
    connection.Execute(insert, {14, "maria", "ABC1", "T"});
  }

  testsupport::FirebirdDb shop;
  db::Connection connection;
};

TEST_F(LoginCheckTest, LoginMustExistExactlyAmongUsers) {
  struct Case {
    const char* login;
    bool exists;
  };
  // "Maria" matches neither spelling stored. "MARIA " is there because SQL equality ignores
  // trailing spaces and would find it.
  const Case cases[] = {{"MARIA", true},     {"maria", true},    {"Maria", false},      {"MARIA ", false},
                        {"VENDEDOR", false}, {"NINGUEM", false}, {"' OR '1'='1", false}};
  for (const Case& c : cases) EXPECT_EQ(LoginExiste(connection, c.login), c.exists) << c.login;
}

TEST_F(LoginCheckTest, PasswordAcceptedOnlyForTheExactPair) {
  struct Case {
    const char* login;
    const char* senha;
    int venId;  // 0: refused
  };
  const Case cases[] = {
      {"MARIA", "ABC1", 10},   {"maria", "ABC1", 14},    {"MARIA", "abc1", 0},
      {"MARIA", "ABC1 ", 0},   {"JOAO", "MINUSCULA", 0}, {"VENDEDOR", "123", 0},
      {"ADMIN", "MASTER", 13}, {"ADMIN", "", 0},         {"MARIA", "' OR '1'='1", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.login) + "/" + c.senha);
    const std::optional<CurrentOperator> accepted = ConferirSenha(connection, c.login, c.senha);
    if (c.venId == 0) {
      EXPECT_FALSE(accepted.has_value());
    } else {
      // ASSERT stops the test here, before an empty optional is dereferenced.
      ASSERT_TRUE(accepted.has_value());
      EXPECT_EQ(accepted->ven_id, c.venId);
      EXPECT_EQ(accepted->login, c.login);
    }
  }
}

TEST(LoginClose, DecidesWhetherTheProgramEnds) {
  struct Case {
    bool loginVazio, senhaVazia, aceito, cancelado, encerra;
  };
  // The rows agree with one rule: the program ends on a cancel, without an accepted login, or with
  // both fields empty. An empty password alone, in the fifth row, does not end it.
  const Case cases[] = {
      {true, true, false, false, true},   {true, true, true, false, true},   {false, false, true, false, false},
      {false, false, false, false, true}, {false, true, true, false, false}, {false, false, true, true, true},
      {true, false, false, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LoginEncerraPrograma(c.loginVazio, c.senhaVazia, c.aceito, c.cancelado), c.encerra)
        << c.loginVazio << c.senhaVazia << c.aceito << c.cancelado;
  }
}

}  // namespace
