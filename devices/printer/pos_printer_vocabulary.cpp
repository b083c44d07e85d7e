/*
 * Feeds the receipt printer's tag language into a tag processor. The tags sit in a constant table
 * of batches, each holding parallel lists of names and help texts plus one flag that applies to
 * the whole batch. Registration walks the table from top to bottom and makes one AddTags call per
 * batch, so the order of the table is the order of registration. Nothing here interprets a tag;
 * adding one means editing both lists of a batch.
 */
#include "devices/printer/pos_printer_vocabulary.h"

#include <string>
#include <vector>

namespace devices {

namespace {

// One AddTags call's worth of tags. Names and help texts are matched by position: in the first
// batch the third name, "<a>", belongs to the third text, "Liga Altura Dupla". Nothing checks that
// the lists have equal length, so a name inserted without its text shifts every later pair in that
// batch.
struct TagBatch {
  // True for tags that enclose content, such as "<ean13>": only the opening form is listed. With
  // false, each form is an entry of its own, so "<e>" and "</e>" both appear, and a single command
  // such as "</lf>" stands alone. A tag of the other kind needs another batch.
  bool block;
  // Spelled with their angle brackets and, where there is one, the slash.
  std::vector<std::string> names;
  // Portuguese texts for the user; they describe a tag and have no part in how this code registers
  // it.
  std::vector<std::string> help;
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid and several processors can be filled from the same data.
const std::vector<TagBatch>& Batches() {
  // The order of the batches matters because of "<qrcode>": it closes the barcode batch and
  // appears again among the settings in the next one. As the earlier registration is the one
  // found, its help is "Cod.Barras QrCode"; swapping the two batches would make the "ConfigQRCode"
  // text win instead.
  static const std::vector<TagBatch> kBatches = {
      {false,
       {"<e>", "</e>", "<a>", "</a>", "<n>", "</n>", "<s>", "</s>", "<c>", "</c>", "<i>", "</i>", "</fn>"},
       {"Liga Expandido", "Desliga Expandido", "Liga Altura Dupla", "Desliga Altura Dupla", "Liga Negrito",
        "Desliga Negrito", "Liga Sublinhado", "Desliga Sublinhado", "Liga Condensado", "Desliga Condensado",
        "Liga Italico", "Desliga Italico", "Fonte Normal"}},
      {false,
       {"</fa>", "</fb>", "<in>", "</in>", "</ae>", "</ce>", "</ad>"},
       {"Liga Fonte Tipo A (normal)", "Liga Fonte Tipo B (condensada)", "Liga Fonte Invertida (Fundo Preto)",
        "Desliga Fonte Invertida", "Liga Alinhamento a Esquerda", "Liga Alinhamento ao Centro",
        "Liga Alinhamento a Direita"}},
      {false,
       {"</linha_simples>", "</linha_dupla>", "</pular_linhas>"},
       {"Imprime Linha Simples", "Imprime Linha Dupla", "Pula N Linhas de acordo com propriedade do componente"}},
      {false,
       {"</logo>", "</corte>", "</corte_parcial>", "</corte_total>", "</abre_gaveta>", "</beep>", "</zera>", "</lf>",
        "</cr>", "</reset>"},
       {"Imprime Logotipo já gravado na Impressora (use utilitário do fabricante)",
        "Efetua Corte, conforme configuração de \"TipoCorte\"",
        "Efetua Corte Parcial no Papel (não disponivel em alguns modelos)", "Efetua Corte Total no papel",
        "Aciona a abertura da Gaveta de Dinheiro", "Emite um Beep na Impressora (não disponivel em alguns modelos)",
        "Reseta as configurações de Fonte Alinhamento.<LF>Ajusta Página de Código e Espaço entre Linhas",
        "Pula para a própxima linha", "Retorna para o Inicio da Linha",
        "Reseta as configurações de Fonte Alinhamento"}},
      {true, {"<ad>", "<ae>", "<ce>"}, {"Texto Alinhado a Direita", "Texto Alinhado a Esquerda", "Texto Centralizado"}},
      {true,
       {"<ean8>", "<ean13>", "<std>", "<inter>", "<code11>", "<code39>", "<code93>", "<code128>", "<upca>", "<upce>",
        "<codabar>", "<msi>", "<code128a>", "<code128b>", "<code128c>", "<qrcode>"},
       {"Cod.Barras EAN8 - 7 numeros e 1 dig.verificador", "Cod.Barras EAN13 - 12 numeros e 1 dig.verificador",
        "Cod.Barras \"Standard 2 of 5\" - apenas números, tamanho livre",
        "Cod.Barras \"Interleaved 2 of 5\" - apenas números, tamanho PAR",
        "Cod.Barras Code11 - apenas números, tamanho livre",
        "Cod.Barras Code39 - Aceita: 0..9,A..Z, ,$,%,*,+,-,.,/, tamanho livre",
        "Cod.Barras Code93 - Aceita: 0..9,A..Z,-,., ,$,/,+,%, tamanho livre",
        "Cod.Barras Code128 - Todos os caracteres ASCII, tamanho livre",
        "Cod.Barras UPCA - 11 numeros e 1 dig.verificador", "Cod.Barras UPCE - 11 numeros e 1 dig.verificador",
        "Cod.Barras CodaBar - Aceita: 0..9,A..D,a..d,$,+,-,.,/,:, tamanho livre",
        "Cod.Barra MSI - Apenas números, 1 dígito verificador", "Cod.Barras Code128 - Subtipo A",
        "Cod.Barras Code128 - Subtipo B (padrão) = <code128>",
        "Cod.Barras Code128 - Subtipo C (informar valores em BCD)", "Cod.Barras QrCode"}},
      {true,
       {"<abre_gaveta>", "<barra_mostrar>", "<barra_largura>", "<barra_altura>", "<qrcode>", "<qrcode_tipo>",
        "<qrcode_largura>", "<qrcode_error>", "<bmp>"},
       {"Abertura de Gaveta Específica (1 ou 2)",
        "Configura se deve exibir conteudo abaixo do Cod.Barras: 0-NAO; 1-SIM",
        "Configura a Largura das Barras do Cod.Barras: 0 a 5. (0=default)",
        "Configura a Altura do Cod.Barras: 0 a 255. (0=default)", "Imprime QRCode de acordo com \"ConfigQRCode\"",
        "Configura o Tipo de QRCode: 1,2", "Configura a Largura do QRCode: 1 a 16",
        "Configura o Error Level do QRCode: 0 a 3",
        "Imprime Imagem BMP monocromática. Conteúdo pode ser: Path da Imagem, Stream em Base64 ou AscII Art (0 e 1)"}},
      {false,
       {"<mp>", "</mp>", "</mp_imprimir>"},
       {"Liga Modo de Impressão em Página (em memória)", "Desliga Modo de Impressão Página (em memória)",
        "Comanda a Impressão da Página na memória"}},
      {true,
       {"<mp_direcao>", "<mp_esquerda>", "<mp_topo>", "<mp_largura>", "<mp_altura>", "<mp_espaco>"},
       {"Direção Texto no Modo Página: 0-Esquerda/Direta, 1-Topo/Baixo, 2-Direita/Esquerda, 3-Baixo/Topo",
        "Posição Inicial Horizontal Modo Página (Esquerda)", "Posição Inicial Vertical Modo Página (Topo)",
        "Largura da Região no Modo Página", "Altura da Região no Modo Página",
        "Espaço entre Linhas na Região no Modo Página"}},
      {false, {"</mp_configurar>"}, {"Envia a configuração de Coordenadas da Região e direção do Modo Página"}},
      {true, {"<mp_pos>"}, {"Define Posição X,Y no Modo Página"}},
      {true,
       {"<logo_imprimir>", "<logo_kc1>", "<logo_kc2>", "<logo_fatorx>", "<logo_fatory>"},
       {"Configura a Impressão ou não do Logo Tipo: 0-NÃO, 1-SIM (default = 1)",
        "Configura a posição KC1 do Logo a ser impresso. Ex: 0=48",
        "Configura a posição KC2 do Logo a ser impresso. Ex: 1=49", "Configura o aumento Horizonal do Logo, de 1 a 4",
        "Configura o aumento Vertical do Logo, de 1 a 4"}},
      {true, {"<ignorar_tags>"}, {"Ignora todas as Tags contidas no Bloco"}},
  };
  return kBatches;
}

}  // namespace

// Adds to whatever the processor already holds; nothing is cleared first, so a second call on the
// same processor submits the whole table again.
void RegistrarTagsPosPrinter(TZOViTagProcessor& processor) {
  // The flag comes first in the struct but last in the call.
  for (const TagBatch& batch : Batches()) processor.AddTags(batch.names, batch.help, batch.block);
}

}  // namespace devices
