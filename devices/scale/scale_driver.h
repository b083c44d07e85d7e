#pragma once
// The base of every scale driver, and itself the generic model: it asks for a weight with
// ENQ, reads the newest whole frame, cuts the weight out of it at PosIni (a position) for
// PosFim characters (a count, not an end position), and traces what it sent and received. The
// drivers of the other models override the request, the reading, the wait and the parse, and
// set how their frames begin and end.
#include <optional>
#include <string>
#include <string_view>

#include "devices/scale/scale_framing.h"
#include "devices/scale/scale_types.h"
#include "util/currency.h"
#include "util/wait.h"

namespace devices {

class TZOViBAL;
class TZOViDevice;

class TZOViBALClass {
 public:
  // Raises "Essa Classe deve ser instanciada por TZOViBAL" without an owner. Resets the
  // owner's serial settings to their defaults (9600, 8, N, 1, no handshake).
  explicit TZOViBALClass(TZOViBAL* owner);
  virtual ~TZOViBALClass() = default;
  TZOViBALClass(const TZOViBALClass&) = delete;
  TZOViBALClass& operator=(const TZOViBALClass&) = delete;

  // Reads until the weight is no longer "unstable" or the time-out passes (each read waits
  // at least 1000 ms), asking for it before every read when `solicitar`.
  virtual double AguardarPesoEstavel(int timeOutMs, bool solicitar);
  virtual void Ativar();
  virtual void Desativar();
  virtual void SolicitarPeso();
  // One read: the newest whole frame into UltimaResposta, its weight (or -9 on any error, and
  // when no frame is whole within the time-out) into UltimoPesoLido. Never raises.
  virtual void LeSerial(int timeOutMs);
  virtual double LePeso(int timeOutMs);
  // Raises for an empty weight field, which the reads record as -9.
  virtual double InterpretarRepostaPeso(const std::string& aResposta);
  // Raises "Modelo <ModeloStr> não possui essa funcionalidade".
  virtual bool EnviarPrecoKg(util::Currency precoKg, int timeOutMs);

  // Offers the line to OnGravarLog, then (unless handled) appends it to ArqLOG, stamped
  // "-- dd/mm hh:nn:ss:zzz - " when `adicionaHora`. A failed write is ignored.
  void GravaLog(std::string_view texto, bool traduz = false, bool adicionaHora = true) const;

  bool Ativo() const { return ativo_; }
  void SetAtivo(bool value);
  const TZOViGravarLog& OnGravarLog() const { return onGravarLog_; }
  void SetOnGravarLog(TZOViGravarLog event) { onGravarLog_ = std::move(event); }
  const std::string& ArqLOG() const { return arqLog_; }
  void SetArqLOG(const std::string& value) { arqLog_ = value; }
  int PosIni() const { return posIni_; }
  void SetPosIni(int value) { posIni_ = value; }
  int PosFim() const { return posFim_; }
  void SetPosFim(int value) { posFim_ = value; }
  const std::string& ModeloStr() const { return modeloStr_; }
  double UltimoPesoLido() const { return ultimoPesoLido_; }
  const std::string& UltimaResposta() const { return ultimaResposta_; }

 protected:
  TZOViDevice& Device() const { return *device_; }
  void SetModeloStr(std::string value) { modeloStr_ = std::move(value); }
  void SetUltimoPesoLido(double value) { ultimoPesoLido_ = value; }
  void SetUltimaResposta(std::string value) { ultimaResposta_ = std::move(value); }

  // " - hh:nn:ss:zzz", the stamp of the request and answer lines.
  static std::string Carimbo();
  // Sends a request: traced as " - hh:nn:ss:zzz TX -> " + bytes when `registrar`, after
  // discarding pending input when `limpar`.
  void EnviarSolicitacao(std::string_view bytes, bool registrar, bool limpar);
  // How the model's frames begin and end; without one set, the generic model's: a frame is
  // whole once it reaches the end of its weight field (PosIni + PosFim - 1 characters).
  void SetFraming(ScaleFraming framing) { framing_ = std::move(framing); }
  ScaleFraming Framing() const;
  // The newest frame whole within `timeOutMs`: the first time frames are whole, the last of
  // them is taken and the older ones are passed over. Raises when none is whole in time; a
  // piece of a frame waits for the rest. Waits through util::wait, so a window stays alive.
  std::string ReadNewestFrame(int timeOutMs);
  // The oldest whole frame not read yet, within `timeOutMs`; raises when none is whole in time.
  std::string ReadNextFrame(int timeOutMs);
  // The closing trace line of a read: "              UltimoPesoLido: " + value +
  // `separador` + `resposta`.
  std::string LinhaResultado(std::string_view separador, std::string_view resposta) const;
  // The closing line LeSerial writes; the models change its separator or add to it.
  virtual std::string FechoLeitura() const;
  // The generic parse at PosIni/PosFim, for the models that keep it.
  double InterpretarPorPosicao(const std::string& aResposta) const;
  // Reads `leituras` frames in turn (each kept without its closing byte), each parsed; the result is the last weight
  // when the last three are equal, else -1; -9 when a read fails. With `erroComoResposta` the error's message becomes
  // UltimaResposta.
  void LerVariasVezes(int leituras, int timeOutMs, bool erroComoResposta, std::string_view separador);

 private:
  std::string ReadFrame(int timeOutMs, bool newest);
  // Adds what the port holds to received_; on a port that cannot tell what it holds, waits
  // for one packet within what is left of `limite`.
  void Receive(const util::wait::Deadline& limite);

  TZOViDevice* device_;
  bool ativo_ = false;
  TZOViGravarLog onGravarLog_;
  std::string arqLog_;
  int posIni_ = 0;
  int posFim_ = 0;
  std::string modeloStr_ = "Generica";
  double ultimoPesoLido_ = 0;
  std::string ultimaResposta_;
  std::optional<ScaleFraming> framing_;
  // Bytes received and not part of a frame read yet: a piece waiting for its rest.
  std::string received_;
  // received_ begins where a frame may begin (after a request or a frame), not in the middle
  // of one the scale was sending when the port opened.
  bool aligned_ = false;
};

}  // namespace devices
