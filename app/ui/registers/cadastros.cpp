/*
 * Runs the product register as a modal dialog whose objects last for one call, and builds company
 * configuration forms that load before they go into editing.
 */
#include "app/ui/registers/cadastros.h"

#include <memory>

#include "app/core/registers/company_configuration.h"
#include "app/core/registers/product_register.h"
#include "app/ui/registers/frm_cad_rapido_produto.h"
#include "app/ui/registers/frm_cad_registro.h"
#include "app/ui/registers/frm_lista_impressao_produto.h"

namespace app {

void Cadastros::CadastroProduto1Click() {
  DialogParent registro;  // the dialogs the product register opens go over it
  QtNcmDialog ncm(errorLog_, registro);
  QtEmbalagemDialog embalagem(errorLog_, registro);
  QtProductReportDialog relatorio(errorLog_, registro, arquivos_);
  ProductRegister cadastro(conexao_, prompter_, errorLog_, {ncm, embalagem, relatorio});
  TFrm_Cad_Rapido_Produto form(cadastro, errorLog_, janela_.Window());
  // The dialogs must exist before `cadastro`, and `cadastro` before `form`, so they get `registro`
  // while it has no window yet; it is set here, before exec() lets a command open one.
  registro.SetWindow(&form);
  form.exec();
}

TFrm_Configuracao_Empresa* Cadastros::NovaConfiguracao(QWidget* parent) {
  auto* form = new TFrm_Configuracao_Empresa(
      std::make_unique<CompanyConfiguration>(conexao_, prompter_, errorLog_, shopFolder_, operador_, launcher_),
      arquivos_, errorLog_, parent);
  form->FormShow();
  form->btnEditarClick();
  return form;
}

}  // namespace app
