! Reads a SEEP2D geometry file with the fixed-column formats of the outside
! program and prints every value, one record a line.
program seep2d_reader
  implicit none
  character(len=1024) :: path
  character(len=256) :: title
  character(len=4) :: ptype
  character(len=1) :: flow
  integer :: nn, ne, nm, nf, mtype, i, id, flag, code, n(4), mat
  real(8) :: datum, unitw, x, y, v
  real(8) :: k(5)

  call get_command_argument(1, path)
  open(10, file=trim(path), status='old', action='read')
  read(10, '(A)') title
  write(*, '(A,A)') 'T ', trim(title)
  read(10, '(4I5,1X,A4,F10.2,4X,A1,F10.2,I5)') nn, ne, nm, nf, ptype, datum, flow, unitw, mtype
  write(*, '(A,4(1X,I0),1X,A,1X,ES26.16E3,1X,A,1X,ES26.16E3,1X,I0)') 'H', nn, ne, nm, nf, ptype, datum, flow, unitw, mtype
  do i = 1, nm
    read(10, '(I5,E9.2,4E10.2)') id, k
    write(*, '(A,1X,I0,5(1X,ES26.16E3))') 'M', id, k
  end do
  do i = 1, nn
    read(10, '(I5,I2,I3,3F10.3)') id, flag, code, x, y, v
    write(*, '(A,1X,I0,1X,I0,1X,I0,3(1X,ES26.16E3))') 'N', id, flag, code, x, y, v
  end do
  do i = 1, ne
    read(10, '(10I5)') id, n, mat
    write(*, '(A,6(1X,I0))') 'E', id, n, mat
  end do
  do i = 1, nf
    read(10, '(2I5,F10.3)') n(1), n(2), v
    write(*, '(A,2(1X,I0),1X,ES26.16E3)') 'F', n(1), n(2), v
  end do
  close(10)
end program seep2d_reader
